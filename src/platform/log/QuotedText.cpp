/*
 * Builds the quoted form byte by byte, so UTF-8 text passes through unescaped.
 */
#include "platform/log/QuotedText.h"

namespace lc {

std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 60;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            out += "\\x";
            // The high four bits come first: a newline, 0x0a, becomes \x0a.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    // The limit counts input bytes: 60 are shown whole, 61 lose the last.
    if (text.size() > kShown) out += "...";
    return out + "\"";
}

}  // namespace lc
