/*
 * Checks how the default save path follows XDG_DATA_HOME, then HOME, then the account's home
 * folder. The environment belongs to the whole process, so each test changes it through scoped
 * guards that put the old values back before the next test runs.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/prefs/DefaultSavePath.h"

using namespace lc;

namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class EnvVar {
public:
    // Keeps the name as a bare pointer, so it must outlive the guard; the tests pass literals. The
    // old value is copied, since setenv may invalidate what getenv returned.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// For both variables nullopt means unset, while an empty string means set but empty.
struct PathCase {
    const char* name;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

const PathCase kPathCases[] = {
    {"XdgSet", "/data/player", "/home/player", "/data/player/lancafe/prefs.db"},
    {"XdgWithTrailingSlash", "/data/player/", "/home/player", "/data/player/lancafe/prefs.db"},
    {"XdgUnset", std::nullopt, "/home/player", "/home/player/.local/share/lancafe/prefs.db"},
    {"XdgEmpty", "", "/home/player", "/home/player/.local/share/lancafe/prefs.db"},
    // A relative folder would move with the folder the game is started from.
    {"XdgRelativeIsIgnored", "saves", "/home/player", "/home/player/.local/share/lancafe/prefs.db"},
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class DefaultSavePathCases : public ::testing::TestWithParam<PathCase> {};

}  // namespace

TEST_P(DefaultSavePathCases, FollowsTheEnvironment) {
    EnvVar xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    EnvVar home("HOME", GetParam().home);
    EXPECT_EQ(DefaultSavePath(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, DefaultSavePathCases, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultSavePath, WithoutHomeUsesTheAccountsHomeFolder) {
    // The result points to storage that a later getpwuid call may overwrite, so the folder is
    // copied into expected before DefaultSavePath runs.
    const passwd* account = getpwuid(getuid());
    if (account == nullptr || account->pw_dir == nullptr || *account->pw_dir == '\0')
        GTEST_SKIP() << "this account has no home folder";
    const std::string expected = std::string(account->pw_dir) + "/.local/share/lancafe/prefs.db";
    EnvVar xdg("XDG_DATA_HOME", std::nullopt);
    for (const std::optional<std::string>& value : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        EnvVar home("HOME", value);
        EXPECT_EQ(DefaultSavePath(), expected);
    }
}
