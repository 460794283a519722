// `lancafe`, the program a player starts. The game links many shared
// libraries, and mapping them takes a while before any code of the game
// runs: a Ctrl-C, a SIGTERM or a closed terminal in that time would end the
// game without its dump and without closing its save. This program maps
// nothing (it is linked statically), holds the stop signals back and starts
// the game next to it in its place. A held-back signal stays pending through
// the exec; the game takes it as soon as its handlers are in place, and the
// run ends as any stop does. The exec keeps the process id and the command
// line, so a script that waits on, signals or kills this process meets the
// game itself.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "app/ExitCode.h"
#include "app/StopSignals.h"

namespace {

// The game's program, in the folder of this one.
constexpr char kGameName[] = "lancafe-game";

void HoldBackStopSignals() {
    const sigset_t stops = lc::StopSignals();
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    // A file-size limit is a full disk to the game, from its first write on.
    signal(SIGXFSZ, SIG_IGN);
}

void Say(const char* text) {
    // Nothing to do about a standard error that takes nothing.
    if (write(STDERR_FILENO, text, strlen(text)) < 0) return;
}

int CannotStart(const char* game, int error) {
    Say("lancafe: cannot start the game ");
    Say(game);
    Say(": ");
    Say(strerror(error));
    Say("\n");
    return lc::exit_code::kBadInput;
}

}  // namespace

int main(int, char** argv) {
    HoldBackStopSignals();
    // The game is found from where this program lies, never from PATH or the
    // environment, so that nothing from outside can change what runs.
    char game[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", game, sizeof game);
    if (length < 0) return CannotStart("next to /proc/self/exe", errno);
    if (static_cast<size_t>(length) >= sizeof game) return CannotStart("next to /proc/self/exe", ENAMETOOLONG);
    game[length] = '\0';
    char* folderEnd = strrchr(game, '/');
    if (!folderEnd) return CannotStart(game, ENOENT);
    if (static_cast<size_t>(folderEnd + 1 - game) + sizeof kGameName > sizeof game)
        return CannotStart(game, ENAMETOOLONG);
    strcpy(folderEnd + 1, kGameName);
    execv(game, argv);
    return CannotStart(game, errno);
}
