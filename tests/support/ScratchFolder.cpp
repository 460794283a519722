/*
 * Creates a uniquely named folder on construction and deletes it on destruction.
 */
#include "support/ScratchFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace lc::test {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's, hence the mutable string.
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder for " + prefix);
    path_ = name;
}

ScratchFolder::~ScratchFolder() {
    // Keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace lc::test
