// The procedural pictures, the font atlas and the text and picture
// geometry built from them, without GL.
#include <gtest/gtest.h>

#include "platform/render/Batch2D.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderError.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextAtlas.h"

using namespace lc;

namespace {

// RGBA of the atlas at a point of a cell, in 0..1 of the cell.
const std::uint8_t* Texel(const SpriteAtlas& atlas, const SpriteCell& cell, float u, float v) {
    const float x = (cell.uvMin.x + (cell.uvMax.x - cell.uvMin.x) * u) * atlas.width();
    const float y = (cell.uvMin.y + (cell.uvMax.y - cell.uvMin.y) * v) * atlas.height();
    return &atlas.pixels()[(static_cast<std::size_t>(y) * atlas.width() + static_cast<std::size_t>(x)) * 4];
}

TEST(SpriteAtlas, NamedPicturesAndPlainRectangles) {
    const SpriteAtlas atlas;
    const SpriteCell& coin = atlas.Find("coin");
    ASSERT_FALSE(coin.plain);
    const std::uint8_t* rim = Texel(atlas, coin, 0.5f, 0.08f);
    EXPECT_GT(rim[0], 150);  // gold: strong red and green, little blue
    EXPECT_GT(rim[1], 100);
    EXPECT_LT(rim[2], 80);
    EXPECT_EQ(Texel(atlas, coin, 0.02f, 0.02f)[3], 0);  // a disc: the corners are clear

    const std::uint8_t* buy = Texel(atlas, atlas.Find("buy"), 0.5f, 0.5f);
    EXPECT_GT(buy[1], buy[0] + 60);  // green
    const std::uint8_t* unbuy = Texel(atlas, atlas.Find("unbuy"), 0.5f, 0.5f);
    EXPECT_LT(std::abs(unbuy[0] - unbuy[1]), 10);  // grey
    EXPECT_GT(atlas.Find("buy").border, 0.0f);  // rounded corners survive stretching

    EXPECT_EQ(&atlas.Find("Coin"), &coin);
    EXPECT_EQ(&atlas.Find("coin_2"), &coin);
    EXPECT_TRUE(atlas.Find("no such picture").plain);
    EXPECT_TRUE(atlas.Find("").plain);
    const std::uint8_t* white = Texel(atlas, atlas.Find("nothing"), 0.5f, 0.5f);
    EXPECT_EQ(white[0] + white[1] + white[2] + white[3], 4 * 255);
}

// The reason a font load throws, or "" when it loads.
std::string LoadError(TextAtlas& font, const std::string& path) {
    try {
        font.Load(path);
    } catch (const FontError& e) {
        return e.what();
    }
    return "";
}

TEST(TextAtlas, MissingFontIsOneClearLine) {
    TextAtlas font;
    EXPECT_EQ(LoadError(font, "/no/such/DejaVuSans-Bold.ttf"),
              "font not found: /no/such/DejaVuSans-Bold.ttf (install the Debian package fonts-dejavu-core)");
}

TEST(TextAtlas, NotAFontIsRefused) {
    TextAtlas font;
    EXPECT_EQ(LoadError(font, LANCAFE_SOURCE_DIR "/CMakeLists.txt"),
              "not a TrueType font: " LANCAFE_SOURCE_DIR "/CMakeLists.txt");
}

// The renderer reads its font before it touches the driver: a font that
// cannot be read stops the display with the font's own line.
TEST(TextAtlas, TheRendererStopsOnAFontItCannotRead) {
    GlRenderer renderer;
    try {
        renderer.Init("/no/such/DejaVuSans-Bold.ttf");
        ADD_FAILURE() << "the renderer started without its font";
    } catch (const DisplayError& e) {
        EXPECT_STREQ(e.what(),
                     "font not found: /no/such/DejaVuSans-Bold.ttf (install the Debian package fonts-dejavu-core)");
    }
}

class Font : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font = new TextAtlas();
        if (!LoadError(*font, TextAtlas::kDefaultFont).empty()) {
            delete font;
            font = nullptr;
        }
    }
    static void TearDownTestSuite() { delete font; }
    void SetUp() override {
        if (!font) GTEST_SKIP() << "the font of fonts-dejavu-core is not installed";
    }
    static TextAtlas* font;
};
TextAtlas* Font::font = nullptr;

TEST_F(Font, GlyphsHaveSizeAndAdvance) {
    const Glyph& eight = font->Find('8');
    EXPECT_GT(eight.size.x, 10);
    EXPECT_GT(eight.advance, 15);
    EXPECT_GT(font->Find(' ').advance, 5);
    EXPECT_EQ(font->Find(' ').size.x, 0);
    EXPECT_EQ(&font->Find(U'\u4E2D'), &font->Find('?'));  // not baked
    EXPECT_NEAR(font->LineWidth("88"), 2 * eight.advance, 1e-3f);
    EXPECT_NEAR(font->ascent() + font->descent(), TextAtlas::kBakedSize, 1.0f);
}

TEST_F(Font, Utf8IsDecoded) {
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\xFF";  // a, e acute, euro sign, a broken byte
    std::size_t i = 0;
    EXPECT_EQ(TextAtlas::NextCodepoint(s, i), U'a');
    EXPECT_EQ(TextAtlas::NextCodepoint(s, i), U'\u00E9');
    EXPECT_EQ(TextAtlas::NextCodepoint(s, i), U'\u20AC');
    EXPECT_EQ(TextAtlas::NextCodepoint(s, i), U'\uFFFD');
    EXPECT_EQ(i, s.size());
}

TEST_F(Font, TextIsAlignedInItsRectangle) {
    struct Case {
        TextAlignment alignment;
        float left;  // where the line starts, from the rectangle's left
    };
    const float width = font->LineWidth("500") * (96.0f / TextAtlas::kBakedSize);
    const Case cases[] = {{TextAlignment::Left, 0}, {TextAlignment::Center, (400 - width) / 2},
                          {TextAlignment::Right, 400 - width}};
    for (const Case& c : cases) {
        Batch2D batch;
        batch.Text(*font, Mat4(1.0f), PixelRect{Vec2(100, 50), Vec2(400, 200)}, "500", 96, c.alignment, {1, 1, 1, 1});
        ASSERT_EQ(batch.vertices().size(), 3u * 6u);
        float minX = 1e9f, minY = 1e9f, maxY = -1e9f;
        for (const BatchVertex& v : batch.vertices()) {
            minX = std::min(minX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        // The first glyph's quad begins near the pen (its bearing is small).
        EXPECT_NEAR(minX, 100 + c.left, 10.0f) << static_cast<int>(c.alignment);
        // Vertically about the middle of the rectangle.
        EXPECT_NEAR((minY + maxY) / 2, 150, 12.0f);
    }
}

TEST(Batch2D, FillsShowPartOfThePicture) {
    const SpriteAtlas atlas;
    const SpriteCell& plain = atlas.Find("");
    const PixelRect rect{Vec2(0, 0), Vec2(100, 50)};
    Batch2D batch;
    batch.Picture(Mat4(1.0f), rect, plain, {1, 1, 1, 1}, 0.25f, FillMethod::Horizontal);
    float maxX = 0;
    for (const BatchVertex& v : batch.vertices()) maxX = std::max(maxX, v.position.x);
    EXPECT_FLOAT_EQ(maxX, 25);

    // A radial fill is made of slices of an eighth: a quarter is two.
    batch.Clear();
    batch.Picture(Mat4(1.0f), rect, plain, {1, 1, 1, 1}, 0.25f, FillMethod::Radial);
    ASSERT_EQ(batch.vertices().size(), 2u * 3u);
    for (const BatchVertex& v : batch.vertices()) EXPECT_GE(v.position.x, 50.0f - 1e-3f);  // the right half only
    for (const BatchVertex& v : batch.vertices()) EXPECT_GE(v.position.y, 25.0f - 1e-3f);  // and the top half

    batch.Clear();
    batch.Picture(Mat4(1.0f), rect, plain, {1, 1, 1, 1}, 0.0f, FillMethod::Radial);
    batch.Picture(Mat4(1.0f), rect, plain, {1, 1, 1, 0}, 1.0f);
    EXPECT_TRUE(batch.vertices().empty());
}

}  // namespace

// The build bakes both atlases; what start-up takes must be what drawing
// them now gives, to the bit.
TEST(BakedAtlases, HoldWhatDrawingThemNowGives) {
    const SpriteAtlas baked;
    const SpriteAtlas drawn(false);
    ASSERT_EQ(baked.width(), drawn.width());
    ASSERT_EQ(baked.height(), drawn.height());
    EXPECT_TRUE(baked.pixels() == drawn.pixels()) << "the baked sprite atlas differs from the drawn one";
    for (const char* name : {"coin", "cash", "buy", "lightning", "no such picture"}) {
        EXPECT_EQ(baked.Find(name).uvMin, drawn.Find(name).uvMin) << name;
        EXPECT_EQ(baked.Find(name).uvMax, drawn.Find(name).uvMax) << name;
    }

    TextAtlas fromFile;
    if (const std::string error = LoadError(fromFile, TextAtlas::kDefaultFont); !error.empty()) GTEST_SKIP() << error;
    TextAtlas fromBuild;
    ASSERT_TRUE(fromBuild.LoadBaked()) << "the font was there, the build baked none";
    EXPECT_EQ(fromBuild.width(), fromFile.width());
    EXPECT_EQ(fromBuild.height(), fromFile.height());
    EXPECT_EQ(fromBuild.ascent(), fromFile.ascent());
    EXPECT_EQ(fromBuild.descent(), fromFile.descent());
    EXPECT_TRUE(fromBuild.pixels() == fromFile.pixels()) << "the baked font atlas differs from the drawn one";
    ASSERT_EQ(fromBuild.glyphs().size(), fromFile.glyphs().size());
    for (std::size_t cp = 0; cp < fromFile.glyphs().size(); ++cp) {
        const Glyph& a = fromBuild.glyphs()[cp];
        const Glyph& b = fromFile.glyphs()[cp];
        EXPECT_TRUE(a.uvMin == b.uvMin && a.uvMax == b.uvMax && a.offset == b.offset && a.size == b.size &&
                    a.advance == b.advance)
            << "glyph " << cp;
    }
}
