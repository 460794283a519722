#pragma once
// Text from a file or a command line, shown in a message: in double quotes,
// control characters, quotes and backslashes written as \xNN, long text cut,
// so that the message stays one line, shows a NUL and never sends an
// escape sequence to the terminal.
#include <string>
#include <string_view>

namespace lc {

std::string Quoted(std::string_view text);

}  // namespace lc
