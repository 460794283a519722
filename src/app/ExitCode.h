#pragma once
// The exit status of every run of `lancafe`, one meaning each, so that a
// script or a test harness can tell a refused start from lost progress.
namespace lc::exit_code {

// The run did what was asked (also --help and --version).
inline constexpr int kDone = 0;
// Some progress could not be saved (a full disk, a file-size limit), after a
// last try at exit.
inline constexpr int kProgressNotSaved = 1;
// The command line, or a file it names (save, scene, input script, replay,
// an output path), is unusable; nothing of the game has run.
inline constexpr int kBadInput = 2;
// A rule of --check broke.
inline constexpr int kBrokenRule = 3;

}  // namespace lc::exit_code
