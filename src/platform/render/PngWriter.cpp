/*
 * Checks that the buffer holds at least width x height x 4 bytes, opens the path to learn the
 * system's reason for a failure, then has stb encode the picture.
 */
#include "platform/render/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

#include "platform/render/RenderError.h"

namespace lc {

void WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width < 1 || height < 1 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        throw ScreenshotError("no picture to write to " + path);
    // Opened here first, so a bad path reports why rather than just failing.
    std::FILE* probe = std::fopen(path.c_str(), "wb");
    if (!probe) throw ScreenshotError("cannot write " + path + ": " + std::strerror(errno));
    // Closed before stb opens the same path itself; "wb" has already emptied an existing file.
    std::fclose(probe);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        throw ScreenshotError("cannot write " + path);
}

}  // namespace lc
