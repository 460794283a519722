#pragma once
// The text of a scene file as JSON. Comments (// and /* */) are allowed and
// keys keep their file order. A syntax error names the line and column; a
// key given twice in one object is refused (one of the two values would be
// lost without a word), and so is nesting too deep for any real scene.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lc {

// Deepest nesting of arrays and objects a scene file may have.
inline constexpr std::size_t kSceneMaxDepth = 128;

// Throws SceneError naming `fileName`.
nlohmann::ordered_json ParseSceneDocument(std::string_view text, const std::string& fileName);

}  // namespace lc
