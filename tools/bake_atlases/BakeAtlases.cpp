// Draws the font and sprite atlases once, at build time, into files the game
// is linked with: the atlas pixels as two binary files and a source that
// holds the font's glyph table and takes the pixels in with `.incbin`.
//   lancafe_bake_atlases OUTPUT_DIRECTORY
// Without the font the source offers no baked font, and the game draws its
// atlas at start-up as before (or says the font is missing).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/BakedAtlases.h"
#include "platform/render/RenderError.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextAtlas.h"

namespace fs = std::filesystem;

// This tool draws the atlases; it has none baked.
namespace lc::baked_atlases {
const Font* DefaultFont() { return nullptr; }
const Picture* Sprites() { return nullptr; }
}  // namespace lc::baked_atlases

namespace {

bool WriteBytes(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// Floats as hexadecimal literals: the baked values keep every bit.
std::string Hex(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%af", static_cast<double>(v));
    return buf;
}

std::string Vec(const lc::Vec2& v) { return "lc::Vec2(" + Hex(v.x) + ", " + Hex(v.y) + ")"; }

// A symbol holding a file's bytes, 16-byte aligned, in read-only data.
// WebAssembly objects keep each piece of data in a section of its own, with
// its size given.
std::string Incbin(const std::string& symbol, const fs::path& file) {
    const std::string size = std::to_string(fs::file_size(file));
    return "#if defined(__wasm__)\n"
           "asm(\".section .rodata." + symbol + ",\\\"\\\",@\\n.p2align 4\\n.globl " + symbol + "\\n\"\n    \"" + symbol +
           ":\\n.incbin \\\"" + file.string() + "\\\"\\n.size " + symbol + ", " + size +
           "\\n.section .text,\\\"\\\",@\\n\");\n"
           "#else\n"
           "asm(\".section .rodata\\n.balign 16\\n\"\n    \"" + symbol + ":\\n.incbin \\\"" + file.string() +
           "\\\"\\n.previous\\n\");\n"
           "#endif\n"
           "extern \"C\" const std::uint8_t " + symbol + "[];\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lancafe_bake_atlases OUTPUT_DIRECTORY\n");
        return 2;
    }
    const fs::path dir = fs::absolute(argv[1]);
    fs::create_directories(dir);

    const lc::SpriteAtlas sprites;
    const fs::path spriteFile = dir / "sprite_atlas.bin";
    if (!WriteBytes(spriteFile, sprites.pixels().data(), sprites.pixels().size())) {
        std::fprintf(stderr, "lancafe_bake_atlases: cannot write %s\n", spriteFile.c_str());
        return 1;
    }

    lc::TextAtlas font;
    std::string error;
    try {
        font.Load(lc::TextAtlas::kDefaultFont);
    } catch (const lc::FontError& e) {
        error = e.what();
    }
    const bool haveFont = error.empty();
    const fs::path fontFile = dir / "font_atlas.bin";
    if (haveFont && !WriteBytes(fontFile, font.pixels().data(), font.pixels().size())) {
        std::fprintf(stderr, "lancafe_bake_atlases: cannot write %s\n", fontFile.c_str());
        return 1;
    }
    if (!haveFont) std::fprintf(stderr, "lancafe_bake_atlases: %s; the game will draw its font at start-up\n", error.c_str());

    std::string src =
        "// Made by lancafe_bake_atlases at build time; not to be edited.\n"
        "#include \"platform/render/BakedAtlases.h\"\n\n";
    src += Incbin("lancafe_baked_sprite_pixels", spriteFile);
    if (haveFont) src += Incbin("lancafe_baked_font_pixels", fontFile);
    src += "\nnamespace lc::baked_atlases {\nnamespace {\n";
    src += "const Picture kSprites{" + std::to_string(sprites.width()) + ", " + std::to_string(sprites.height()) +
           ", lancafe_baked_sprite_pixels};\n";
    if (haveFont) {
        src += "const Glyph kGlyphs[] = {\n";
        for (const lc::Glyph& g : font.glyphs()) {
            src += "    {" + Vec(g.uvMin) + ", " + Vec(g.uvMax) + ", " + Vec(g.offset) + ", " + Vec(g.size) + ", " +
                   Hex(g.advance) + "},\n";
        }
        src += "};\n";
        src += "const Font kFont{" + Hex(font.ascent()) + ", " + Hex(font.descent()) + ", " +
               std::to_string(font.width()) + ", " + std::to_string(font.height()) +
               ", kGlyphs, " + std::to_string(font.glyphs().size()) + ", lancafe_baked_font_pixels};\n";
    }
    src += "}  // namespace\n\n";
    src += std::string("const Font* DefaultFont() { return ") + (haveFont ? "&kFont" : "nullptr") + "; }\n";
    src += "const Picture* Sprites() { return &kSprites; }\n\n}  // namespace lc::baked_atlases\n";

    const fs::path out = dir / "BakedAtlases.cpp";
    std::ofstream file(out, std::ios::trunc);
    file << src;
    if (!file) {
        std::fprintf(stderr, "lancafe_bake_atlases: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
