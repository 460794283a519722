/*
 * Gives a test its own X display and drives it with xdotool. Building an XSession looks up both
 * programs; Start then forks Xvfb and reads the display number it chose from a pipe. Later xdotool
 * calls go through the shell with DISPLAY set to that number, so Start must succeed before Run,
 * WaitForGameWindow or Click.
 */
#include "support/XServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace lc::test {

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // For "/usr/bin:/bin" the stops are 8 and 13; the missing last colon is clamped to the length,
    // and start becomes 14, which ends the loop.
    while (start <= dirs.size()) {
        const std::size_t stop = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path p = std::filesystem::path(dirs.substr(start, stop - start)) / name;
        if (!p.empty() && ::access(p.c_str(), X_OK) == 0) return p.string();
        start = stop + 1;
    }
    return "";
}

bool PrivateXServer::Start(const std::string& xvfb, std::string& error) {
    int fds[2];
    if (::pipe(fds) != 0) {
        error = "no pipe";
        return false;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // -displayfd: the server takes the first free display number and
        // writes it to the pipe once it accepts clients.
        ::execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "800x1100x24", "-nolisten",
                "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Waits up to ten seconds for each byte. If the server exits without writing, read returns 0,
    // because the parent has closed its own copy of the write end, and number stays empty.
    while (::poll(&p, 1, 10000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        error = "Xvfb did not report a display number";
        return false;
    }
    display_ = ":" + number;
    return true;
}

PrivateXServer::~PrivateXServer() {
    if (pid_ <= 0) return;
    // A server busy with a client's last requests can miss the polite
    // signal; it gets two seconds, then the hard one.
    ::kill(pid_, SIGTERM);
    // 100 tries 20 ms apart make the two seconds; a successful waitpid also reaps the child.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        ::usleep(20000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

std::string Xdotool(const std::string& xdotool, const std::string& display, const std::string& args) {
    const std::string cmd = "DISPLAY=" + display + " " + xdotool + " " + args + " 2>/dev/null";
    std::string out;
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, f)) out += buf;
        ::pclose(f);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

XSession::XSession() : xvfb_(FindProgram("Xvfb")), xdotool_(FindProgram("xdotool")) {}

::testing::AssertionResult XSession::Start() {
    std::string error;
    if (!server_.Start(xvfb_, error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

std::string XSession::Run(const std::string& args) const { return Xdotool(xdotool_, server_.display(), args); }

std::string XSession::WaitForGameWindow(const std::function<bool()>& running) const {
    std::string found;
    // 200 tries with 50 ms pauses give about ten seconds, plus the time xdotool takes.
    for (int i = 0; i < 200 && found.empty() && running(); ++i) {
        found = Run("search --name 'LAN Cafe'");
        if (found.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return found.substr(0, found.find('\n'));
}

void XSession::Click(const std::string& window, int x, int y, std::chrono::milliseconds held) const {
    // With --sync xdotool returns only after the pointer has moved, so the press lands on the new
    // position.
    Run("mousemove --sync --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
    Run("mousedown 1");
    std::this_thread::sleep_for(held);
    Run("mouseup 1");
}

}  // namespace lc::test
