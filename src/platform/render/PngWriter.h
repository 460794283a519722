#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lc {

// Writes RGBA pixels (top row first) as a PNG file; throws ScreenshotError
// with a one-line reason when the file cannot be written.
void WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace lc
