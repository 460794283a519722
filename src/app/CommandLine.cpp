/*
 * Turns the command line into an Options, or into the exit code the program should end with at
 * once. CLI11 splits the arguments and writes most values straight into the Options; the seed, the
 * seconds and the --set pairs arrive as plain text and go through the strict parsers here, which
 * refuse trailing characters and values out of range. Checks that involve two options, or tell an
 * empty value from an absent one, run after the parse, since only then are the values filled in.
 * The first fault found prints one line to standard error and ends the function.
 */
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <string_view>

#include <CLI/CLI.hpp>

#include "app/AppInfo.h"
#include "app/ExitCode.h"
#include "app/Options.h"
#include "platform/app/ApplicationService.h"
#include "platform/log/QuotedText.h"
#include "state/SaveKeys.h"

namespace lc {

namespace {

// Strips spaces and tabs only. The result points into the caller's text, so that text must outlive
// it. Once a non-blank character is found, the search from the back must find one too, so the
// length cannot wrap.
std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The match is exact, case included. A miss only leads to a warning in ParseCommandLine, not to a
// refusal.
bool IsGameKey(std::string_view key) {
    for (std::string_view known : keys::All)
        if (key == known) return true;
    return false;
}

// "KEY=VALUE" with a 32-bit integer VALUE, blanks around either ignored (a
// key with a trailing blank would be a key of its own that the game never
// reads); an error message otherwise.
std::string ParseSet(const std::string& text, std::pair<std::string, int>& out) {
    const auto eq = text.find('=');
    // Without an equals sign the key becomes empty here, so the next line can refuse both faults
    // before eq + 1 is used. Only the first sign splits: "A=1=2" gives the value "1=2", which then
    // fails as a number.
    const std::string_view key = Trimmed(std::string_view(text).substr(0, eq == std::string::npos ? 0 : eq));
    if (eq == std::string::npos || key.empty()) return "--set: expected KEY=VALUE, got " + Quoted(text);
    const std::string_view value = Trimmed(std::string_view(text).substr(eq + 1));
    long long v = 0;
    // Read as 64 bits so that 2147483648 still parses and is then refused by the int limits
    // instead of being cut. Comparing end with the end of the text refuses "12x", where the parser
    // stops after 12 without an error.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
        v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return "--set " + Quoted(text) + ": the value must be a 32-bit integer";
    out = {std::string(key), static_cast<int>(v)};
    return {};
}

// Game seconds: a finite number, 0 or more.
bool ParseSeconds(const std::string& text, double& out) {
    const std::string_view t = Trimmed(text);
    // from_chars also accepts "inf" and "nan", hence the isfinite test. "1e3" passes as 1000. A
    // refused text such as "-5" may already have changed out, so callers must use it only on true.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size() && std::isfinite(out) && out >= 0;
}

// The whole range of a 64-bit seed, and nothing else: a minus sign or a
// number past the top would silently turn into some other seed.
bool ParseSeed(const std::string& text, std::uint64_t& out) {
    const std::string_view t = Trimmed(text);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

// A path given on the command line must name something: an empty one would
// quietly mean the default (for --save, the player's real save).
std::string EmptyPathError(const std::vector<std::pair<const CLI::Option*, const std::string*>>& paths) {
    // An option that was not given also has an empty value, so count() tells the two apart.
    for (const auto& [option, value] : paths)
        if (option->count() > 0 && value->empty()) return option->get_name() + ": the path is empty";
    return {};
}

}  // namespace

std::variant<Options, int> ParseCommandLine(int argc, char** argv) {
    // The parser keeps references to this object and to the local strings below, so they must stay
    // in place until parse() has run.
    Options o;
    CLI::App app{"LAN Cafe: run an internet cafe. Walk with the arrow keys, WASD or a drag; "
                 "stand on a pad to buy; serve customers at the desk; Escape pauses.",
                 "lancafe"};
    app.set_version_flag("--version", std::string("lancafe ") + AppVersion());
    app.add_flag("--headless", o.headless, "Run without a window or sound (tests, simulations)");
    app.add_flag("--offscreen", o.offscreen, "Render without a display (screenshots)");
    // Kept as text so that ParseSeconds sets the rules and the wording of the refusal, not CLI11.
    std::string seconds;
    app.add_option("--seconds", seconds, "Run S seconds of game time, then exit 0");
    const CLI::Option* scene = app.add_option("--scene", o.scene, "Scene file to load (default: the cafe)");
    const CLI::Option* save = app.add_option(
        "--save", o.save, "Save file (default: $XDG_DATA_HOME/lancafe/prefs.db or ~/.local/share/lancafe/prefs.db)");
    std::vector<std::string> sets;
    app.add_option("--set", sets, "KEY=VALUE: write a saved value before the scene loads (repeatable)")
        ->take_all();
    std::string seed;
    app.add_option("--seed", seed, "Seed of the random numbers, 0 to 18446744073709551615 (default 1)");
    app.add_option("--input-script", o.inputScript, "File of timed input events (see the README)")
        ->check(CLI::ExistingFile);
    const CLI::Option* record =
        app.add_option("--record", o.record, "Write a replay of this run (seed, frame lengths, input) to this file");
    const CLI::Option* timeline = app.add_option("--timeline", o.timeline,
                                                 "Write JSON lines: the cafe each second of game time, and every "
                                                 "purchase, prompt, payment and cash pile collected");
    app.add_flag("--quiet", o.quiet, "No information lines (the progress of a headless run); warnings and errors still go to standard error");
    app.add_flag("--autoplay", o.autoplay,
                 "A built-in player plays the game through the screen and the input a person has");
    app.add_flag("--check", o.check,
                 "Check the cafe's rules after every frame; at the first broken one say which, write the dump "
                 "and exit 3");
    const CLI::Option* dump = app.add_option("--dump-state", o.dumpState, "Write the final state as JSON to this file");
    const CLI::Option* screenshot =
        app.add_option("--screenshot", o.screenshot, "Write a PNG of the frame at --seconds (or of the last frame)");
    app.add_option("--platform", o.platform, "Platform kind the game believes it runs on: desktop, android, ios")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));
    app.add_option("--width", o.width, "Window width in pixels (default 540)")->check(CLI::Range(64, 8192));
    app.add_option("--height", o.height, "Window height in pixels (default 960)")->check(CLI::Range(64, 8192));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, as a success; every other
        // parser error is a bad command line, told in one line like ours,
        // whatever CLI11 numbers it.
        if (e.get_exit_code() == 0) return app.exit(e);
        std::cerr << "lancafe: " << e.what() << " (see --help)\n";
        return exit_code::kBadInput;
    }
    // Without --seed the default in Options stands; an empty text would otherwise be refused as a
    // number.
    if (app.count("--seed") > 0 && !ParseSeed(seed, o.seed)) {
        std::cerr << "lancafe: --seed: expected a whole number from 0 to 18446744073709551615, got " << Quoted(seed)
                  << "\n";
        return exit_code::kBadInput;
    }
    // The count catches --seconds given with an empty value, which goes on to ParseSeconds and is
    // refused there.
    if (!seconds.empty() || app.count("--seconds") > 0) {
        double s = 0;
        if (!ParseSeconds(seconds, s)) {
            std::cerr << "lancafe: --seconds: expected a number of seconds, 0 or more, got " << Quoted(seconds) << "\n";
            return exit_code::kBadInput;
        }
        o.seconds = s;
    }
    // --input-script is not listed because its ExistingFile check already refuses an empty path.
    const std::string emptyPath =
        EmptyPathError({{scene, &o.scene}, {save, &o.save}, {record, &o.record}, {timeline, &o.timeline},
                        {dump, &o.dumpState}, {screenshot, &o.screenshot}});
    if (!emptyPath.empty()) {
        std::cerr << "lancafe: " << emptyPath << "\n";
        return exit_code::kBadInput;
    }
    if (o.headless && o.offscreen) {
        std::cerr << "lancafe: --headless and --offscreen exclude each other\n";
        return exit_code::kBadInput;
    }
    if (o.headless && !o.screenshot.empty()) {
        std::cerr << "lancafe: --screenshot needs a renderer: use --offscreen or a window, not --headless\n";
        return exit_code::kBadInput;
    }
    // Pairs keep their command-line order, and a key given twice stays in the list twice.
    for (const auto& s : sets) {
        std::pair<std::string, int> kv;
        const std::string error = ParseSet(s, kv);
        if (!error.empty()) {
            std::cerr << "lancafe: " << error << "\n";
            return exit_code::kBadInput;
        }
        // An unknown key is still passed on, so a misspelt one shows up only through this warning.
        if (!IsGameKey(kv.first))
            std::cerr << "lancafe: warning: --set " << Quoted(kv.first)
                      << " is not a key the game knows; it is written but nothing reads it\n";
        o.sets.push_back(kv);
    }
    return o;
}

}  // namespace lc
