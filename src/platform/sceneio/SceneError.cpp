/*
 * Builds the one-line text of a scene error: At joins the file, an optional pointer and the
 * message, and OneLine then escapes the whole.
 */
#include "platform/sceneio/SceneError.h"

#include <cstdio>

namespace lc {

namespace {

std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // A signed char would make UTF-8 bytes negative, so they would pass the test below and be
        // escaped.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

SceneError SceneError::At(const std::string& file, const std::string& pointer, const std::string& message) {
    std::string line = file + ": ";
    if (!pointer.empty()) line += pointer + ": ";
    return SceneError(OneLine(line + message));
}

}  // namespace lc
