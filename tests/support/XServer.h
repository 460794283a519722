#pragma once
// A private X server (Xvfb) for tests of real windows, and xdotool to press
// keys and the mouse on it with real input events (XTest).
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

namespace lc::test {

// The full path of a program on PATH, or "" when it is not installed.
std::string FindProgram(const std::string& name);

// An X server of our own on the first free display number, stopped when the
// object goes.
class PrivateXServer {
public:
    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    ~PrivateXServer();
    bool Start(const std::string& xvfb, std::string& error);
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs xdotool on `display`; its output, trimmed.
std::string Xdotool(const std::string& xdotool, const std::string& display, const std::string& args);

// What every test of the game's real window starts with: Xvfb and xdotool
// found on PATH and a private server started on them.
class XSession {
public:
    XSession();
    bool Installed() const { return !xvfb_.empty() && !xdotool_.empty(); }
    ::testing::AssertionResult Start();
    const std::string& display() const { return server_.display(); }

    // xdotool on this server; its output, trimmed.
    std::string Run(const std::string& args) const;
    // The first window named "LAN Cafe", looked for over ten seconds while
    // `running` holds; "" when none came up.
    std::string WaitForGameWindow(const std::function<bool()>& running) const;
    // The left button pressed at (x, y) of `window`, from its top left, and
    // let go after `held`, as a finger would hold it over a few frames.
    void Click(const std::string& window, int x, int y, std::chrono::milliseconds held) const;

private:
    std::string xvfb_;
    std::string xdotool_;
    PrivateXServer server_;
};

}  // namespace lc::test

// Skips the test where Xvfb or xdotool is not installed, and fails it where
// the server does not start.
#define LC_START_X_SESSION_OR_SKIP(session)                                                    \
    if (!(session).Installed()) GTEST_SKIP() << "Xvfb or xdotool is not installed";            \
    ASSERT_TRUE((session).Start())
