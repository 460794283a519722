#pragma once

namespace lc {

// The game's version, as `--version` prints it.
const char* AppVersion();

}  // namespace lc
