/*
 * Probes for EGL, names temporary files, and turns PNGs into pixels whose colours tests can query.
 * ReadPng has to succeed before a Picture's At or IsDominant is used, as both index by its size.
 */
#include "RenderTestSupport.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <stb_image.h>

namespace lc::test {

bool EglInstalled() {
    void* lib = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return false;
    dlclose(lib);
    return true;
}

const std::uint8_t* Picture::At(float x, float y) const {
    const int px = std::clamp(static_cast<int>(std::floor(x)), 0, width - 1);
    // Rows are stored top first while y counts up from the bottom: at height 960, y = 0.5 reads
    // row 959. Points outside take the nearest edge pixel.
    const int row = std::clamp(height - 1 - static_cast<int>(std::floor(y)), 0, height - 1);
    return &rgba[(static_cast<std::size_t>(row) * width + px) * 4];
}

namespace {
// Strictly more than twice both others: (200, 90, 90) is red, (200, 100, 90) is not.
bool Dominant(const std::uint8_t* p, int channel) {
    const int c = p[channel], o1 = p[(channel + 1) % 3], o2 = p[(channel + 2) % 3];
    return c > 80 && c > 2 * o1 && c > 2 * o2;
}
}  // namespace

bool Picture::IsDominant(float x, float y, int channel) const { return Dominant(At(x, y), channel); }

int Picture::CountDominant(int channel) const {
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (Dominant(&rgba[i], channel)) ++n;
    return n;
}

bool ReadPng(const std::string& path, Picture& out) {
    int w = 0, h = 0, n = 0;
    // The 4 forces RGBA output; n only receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

std::string TempPng(const std::string& stem) {
    return (std::filesystem::temp_directory_path() /
            ("lancafe_" + stem + "_" + std::to_string(::getpid()) + ".png"))
        .string();
}

}  // namespace lc::test
