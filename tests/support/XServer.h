#pragma once
// A private X server (Xvfb) for tests of real windows, and xdotool to press
// keys and the mouse on it with real input events (XTest).
#include <sys/types.h>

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

}  // namespace lc::test
