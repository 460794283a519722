#pragma once
// A fresh folder of its own under the system's temporary folder for one
// test's files, removed with everything in it when the test ends, whether it
// passed or stopped at a failed assertion.
#include <filesystem>
#include <string>

namespace lc::test {

class ScratchFolder {
public:
    // `prefix` names the folder, e.g. "lancafe-pause" for /tmp/lancafe-pause-Ab12Cd.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace lc::test
