#pragma once
// Pictures for the render tests: an offscreen display when this machine can
// give one, and PNG files read back as pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Display.h"
#include "platform/scene/Math.h"

namespace lc::test {

// Whether Mesa's EGL, which the offscreen driver runs on, is installed.
bool EglInstalled();

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    // The pixel at screen pixel (x, y), origin bottom left.
    const std::uint8_t* At(float x, float y) const;
    bool IsRed(float x, float y) const { return IsDominant(x, y, 0); }
    // The pixel's colour is mostly `channel` (0 red, 1 green, 2 blue).
    bool IsDominant(float x, float y, int channel) const;
    // Pixels whose colour is mostly `channel` (0 red, 1 green, 2 blue).
    int CountDominant(int channel) const;
};

bool ReadPng(const std::string& path, Picture& out);
// A fresh path for a picture under the system's temporary folder.
std::string TempPng(const std::string& stem);

}  // namespace lc::test
