#pragma once
// The fuzzer's bytes as the text of a file for one of the game's line
// readers (input scripts, replays). A reader refuses a bad file with an
// InputScriptError of one line that names the file; that is checked here, so
// each fuzzer goes on only with what its reader took.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "app/InputScript.h"

namespace lc::fuzz {

inline const std::string kTextFileName = "fuzz.txt";

// What `read(text, name)` made of the bytes, or nothing when it refused them.
template <class Reader>
auto ReadTextFile(const std::uint8_t* data, std::size_t size, Reader read)
    -> std::optional<decltype(read(std::string(), kTextFileName))> {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        return read(text, kTextFileName);
    } catch (const InputScriptError& e) {
        CheckRefusal(e.what(), kTextFileName);
        return std::nullopt;
    }
}

}  // namespace lc::fuzz
