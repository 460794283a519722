#pragma once
#include <stdexcept>
#include <string>

namespace lc {

// A scene file that cannot be loaded. The message is one line:
// "<file>: <JSON pointer>: expected <what>, got <value>".
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // "<file>: <pointer>: <message>", without the pointer when it is empty
    // (the whole document, or a place given by line and column). Control
    // characters from the file are escaped so that the message stays one
    // line in a log.
    static SceneError At(const std::string& file, const std::string& pointer, const std::string& message);
};

}  // namespace lc
