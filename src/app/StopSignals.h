#pragma once
// The signals that ask the game to stop: Ctrl-C, SIGTERM and a closed
// terminal. The launcher holds them back until the game's handlers are in
// place; the game then lets them through. Header only: the launcher links
// nothing of the game.
#include <signal.h>

namespace lc {

inline sigset_t StopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    return stops;
}

}  // namespace lc
