#pragma once
// A SQLite file layer that writes each frame of the write-ahead log in one
// system call instead of two (SQLite writes a frame's 24-byte header and its
// page separately). Every saved value is one frame, so this halves the cost
// of a save on a machine where each write to the kernel is dear. Nothing is
// held back past the call that wrote the page: a killed game loses nothing
// that was saved.
namespace lc {

// The name of the layer for sqlite3_open_v2; registered on first use.
const char* WalFrameJoinerVfs();

}  // namespace lc
