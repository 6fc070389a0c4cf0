/*
 * Turns the argument list into Options and prints the help, both from one table of flags. The
 * parser looks each argument up in the table, works out its value and hands that to the row's
 * function, which converts it and stores it in Options. A converter that dislikes its value throws
 * a small internal type, and the parser rewraps it as a CommandLineError naming the option. Rules
 * between options are checked after the last argument, so the order of options does not matter. No
 * file is touched here; checks that need the content folder come later.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <set>

#include "platform/render/WindowState.h"

namespace zen::app {

namespace {

// One row of the option table. An empty valueName is what tells the parser that the option takes
// no value, and the help leaves the column out.
struct Flag {
    std::string_view name;
    std::string_view valueName;  // empty for a switch
    std::string_view help;
    // Called at most once per command line, as repeats are refused first. It may throw Expected,
    // which the parser turns into the final message.
    void (*apply)(Options& options, std::string_view value);
};

// Control characters become '?', so that a message stays on one line.
std::string Quote(std::string_view text) {
    std::string quoted = "'";
    // The cast matters where char is signed: without it the bytes of UTF-8 text would be negative,
    // compare below 0x20 and turn into '?'.
    for (char c : text) quoted += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return quoted + "'";
}

// Thrown by a value reader; the parser adds the option and the value.
struct Expected {
    // Only a view, so it must point at text that outlives the throw; the readers here pass string
    // literals.
    std::string_view what;
};

// Reads an unsigned decimal number that fills the whole of `value` and lies in [min, max], both
// included; otherwise throws Expected with the caller's wording.
std::uint64_t WholeNumber(std::string_view value, std::uint64_t min, std::uint64_t max, std::string_view expected) {
    std::uint64_t number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    // An empty value or a sign fails to parse, a number too big for 64 bits reports out of range,
    // and trailing text leaves `stop` short: "12x" stops at 'x'.
    if (error != std::errc() || stop != end || number < min || number > max) throw Expected{expected};
    return number;
}

// A run is bounded by a day: longer ones are typos or overflows, and would never end in a test.
constexpr double kMaxSeconds = 24 * 60 * 60;
// 24 * 60 * 60 * 60 = 5184000, the figure the help and the error message of --frames spell out;
// change all three together.
constexpr std::uint64_t kMaxFrames = 24 * 60 * 60 * 60;  // a day at 60 frames a second
constexpr std::uint64_t kMaxFps = 1000;

// strtod, as the browser build's library has no floating-point from_chars. Only plain decimal
// digits, a point and an exponent get that far (no blanks, signs, hex or words), and the program
// never sets a locale, so the point is always '.'.
double Seconds(std::string_view value) {
    constexpr std::string_view kExpected = "a number of seconds from 0 to 86400";
    const bool plain = !value.empty() && value.front() != 'e' && value.front() != 'E' &&
                       value.find_first_not_of("0123456789.eE-") == std::string_view::npos;
    if (!plain) throw Expected{kExpected};
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string text(value);
    char* stop = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
    // would otherwise reject a good number.
    errno = 0;
    const double number = std::strtod(text.c_str(), &stop);
    // The character check lets malformed mixes through, and they end here: "1.2.3" stops at the
    // second point and "." converts nothing. ERANGE catches "1e999", and the upper bound catches
    // 86401.
    if (errno == ERANGE || stop != text.c_str() + text.size() || number < 0.0 || number > kMaxSeconds)
        throw Expected{kExpected};
    return number;
}

// "540x960"; both sides within [kMinSide, kMaxSide].
void WindowSize(Options& options, std::string_view value) {
    // The same bounds as the size the window state file keeps.
    constexpr std::uint64_t kMinSide = render::kMinWindowSide, kMaxSide = render::kMaxWindowSide;
    constexpr std::string_view kExpected = "a size WxH from 16x16 to 8192x8192";
    const std::size_t x = value.find('x');
    if (x == std::string_view::npos) throw Expected{kExpected};
    // Splits at the first 'x', so "540x960" gives 540 and 960, while "540x960x2" fails because
    // "960x2" is not a whole number. The bounds are checked before the casts, so both sides fit an
    // int.
    options.window = std::pair{static_cast<int>(WholeNumber(value.substr(0, x), kMinSide, kMaxSide, kExpected)),
                               static_cast<int>(WholeNumber(value.substr(x + 1), kMinSide, kMaxSide, kExpected))};
}

// "12" or "1-100": levels from 1 to 100000, the first not after the last.
void Levels(Options& options, std::string_view value) {
    constexpr std::uint64_t kMaxLevel = 100000;
    constexpr std::string_view kExpected = "a level N or a range A-B of levels from 1 to 100000";
    const std::size_t dash = value.find('-');
    // Without a dash, substr takes npos as "to the end", so `first` is the whole value and "12"
    // becomes the pair 12, 12. "1-" leaves an empty last part, which WholeNumber rejects.
    const std::string_view first = value.substr(0, dash);
    const std::string_view last = dash == std::string_view::npos ? first : value.substr(dash + 1);
    const auto a = static_cast<int>(WholeNumber(first, 1, kMaxLevel, kExpected));
    const auto b = static_cast<int>(WholeNumber(last, 1, kMaxLevel, kExpected));
    if (a > b) throw Expected{kExpected};
    options.levels = std::pair{a, b};
}

void PathOfRendering(Options& options, std::string_view value) {
    // An unknown name leaves the optional empty, which is the sign of failure tested next.
    options.renderPath = render::RenderPathNamed(value);
    if (!options.renderPath) throw Expected{"gpu or software"};
}

// The one list of options: a new row is both parsed and shown in the help, in this order. Rules
// that tie it to other options go at the end of ParseCommandLine, which refers to options by these
// names.
const Flag kFlags[] = {
    {"--help", "", "print this help and exit", [](Options& o, std::string_view) { o.help = true; }},
    {"--version", "", "print the version and exit", [](Options& o, std::string_view) { o.version = true; }},
    {"--headless", "", "run without a window, at a fixed 1/60 s per frame",
     [](Options& o, std::string_view) { o.headless = true; }},
    {"--data-dir", "DIR", "the data folder (prefs.json, zentrova.log); default ~/.local/share/zentrova",
     [](Options& o, std::string_view v) { o.dataDir = v; }},
    {"--content-dir", "DIR", "where scenes and assets are read from; default <bin>/../share/zentrova",
     [](Options& o, std::string_view v) { o.contentDir = v; }},
    {"--scene", "NAME", "the first scene; default \"firstScene\" of content/settings/build.json",
     [](Options& o, std::string_view v) { o.scene = v; }},
    {"--frames", "N", "run N frames (at most a day at 60 a second, 5184000), then exit",
     [](Options& o, std::string_view v) {
         o.frames = WholeNumber(v, 0, kMaxFrames, "a whole number of frames from 0 to 5184000");
     }},
    {"--seconds", "S", "run S seconds (at most a day, 86400), then exit",
     [](Options& o, std::string_view v) { o.seconds = Seconds(v); }},
    {"--input", "FILE", "play the input script FILE", [](Options& o, std::string_view v) { o.inputScript = v; }},
    {"--record", "FILE", "write the session's input to FILE as an input script",
     [](Options& o, std::string_view v) { o.recordFile = v; }},
    {"--seed", "N", "the random seed; default 1 headless, the clock with a window",
     [](Options& o, std::string_view v) {
         o.seed = WholeNumber(v, 0, std::numeric_limits<std::uint64_t>::max(), "a whole number >= 0");
     }},
    {"--fps", "N", "frame cap with a window; default 60",
     [](Options& o, std::string_view v) {
         o.fps = static_cast<int>(WholeNumber(v, 1, kMaxFps, "a whole number from 1 to 1000"));
     }},
    {"--window", "WxH", "the window's size in pixels; default the size it had last time, first 540x960", WindowSize},
    {"--screenshot", "FILE", "write a PNG of the last frame to FILE (with a window)",
     [](Options& o, std::string_view v) { o.screenshot = v; }},
    {"--render-path", "P", "draw on the gpu or the software path; default software on a software rasteriser",
     PathOfRendering},
    {"--offline", "", "no network for the whole run, whatever the machine has",
     [](Options& o, std::string_view) { o.offline = true; }},
    {"--print-progress", "", "print the progress file of the data folder as JSON and exit (3: no such file)",
     [](Options& o, std::string_view) { o.printProgress = true; }},
    {"--autoplay", "", "the bot plays the level scene (default scene \"Game\") with the pointer",
     [](Options& o, std::string_view) { o.autoplay = true; }},
    {"--levels", "A-B", "with --autoplay: play levels A to B (none past the last level), print their table, exit",
     Levels},
    {"--log-startup", "", "log how long each start-up phase took, and the peak memory at the end",
     [](Options& o, std::string_view) { o.logStartup = true; }},
};

// Matches the full name only, so abbreviations are unknown options. The pointer leads into the
// static table and stays valid; null means no such option.
const Flag* FindFlag(std::string_view name) {
    const auto it = std::find_if(std::begin(kFlags), std::end(kFlags), [&](const Flag& f) { return f.name == name; });
    return it == std::end(kFlags) ? nullptr : &*it;
}

}  // namespace

Options ParseCommandLine(const std::vector<std::string_view>& args) {
    Options options;
    // Holds the names given so far. It catches repeats, and later tells an option that was given
    // from one left at its default.
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Values are consumed together with their option below, so a bare word that arrives here
        // belongs to nothing.
        if (arg.size() < 2 || arg[0] != '-')
            throw CommandLineError("unexpected argument " + Quote(arg) + " (try --help)");
        // The first '=' separates name and value, so "--scene=a=b" has the value "a=b". Without
        // one, substr takes the whole argument as the name.
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const Flag* flag = FindFlag(name);
        if (!flag) throw CommandLineError("unknown option " + Quote(name) + " (try --help)");
        if (!seen.insert(flag->name).second) throw CommandLineError("option " + Quote(name) + " is given twice");

        std::string_view value;
        if (flag->valueName.empty()) {
            if (equals != std::string_view::npos) throw CommandLineError("option " + Quote(name) + " takes no value");
        } else if (equals != std::string_view::npos) {
            // The only way to give a value that begins with "--", since the separate form takes
            // such a word for the next option.
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // Steps over the value so that the loop does not read it as an option. A single dash
            // is let through: "--seed -5" is reported as a bad number, not as a missing value.
            value = args[++i];
        }
        // Covers both a missing value and an empty one, as in "--scene=", so the value functions
        // are not called with empty text.
        if (!flag->valueName.empty() && value.empty())
            throw CommandLineError("option " + Quote(name) + " needs a value (" + std::string(flag->valueName) + ")");
        try {
            flag->apply(options, value);
        } catch (const Expected& e) {
            throw CommandLineError("option " + Quote(name) + " needs " + std::string(e.what) + ", got " + Quote(value));
        }
    }
    // Tests whether the options were given, not their values: "--frames 0" counts as given.
    if (options.frames && options.seconds)
        throw CommandLineError("options '--frames' and '--seconds' cannot be used together");
    for (std::string_view windowOnly : {"--window", "--screenshot", "--render-path"})
        if (options.headless && seen.contains(windowOnly))
            throw CommandLineError("options '--headless' and '" + std::string(windowOnly) +
                                   "' cannot be used together");
    if (options.levels && !options.autoplay) throw CommandLineError("option '--levels' needs '--autoplay'");
    if (options.autoplay && seen.contains("--input"))
        throw CommandLineError("options '--autoplay' and '--input' cannot be used together");
    // Every option seen is checked, --help and --version included. The set is sorted, so with
    // several offenders the message names the alphabetically first.
    if (options.printProgress)
        for (std::string_view other : seen)
            if (other != "--print-progress" && other != "--data-dir")
                throw CommandLineError("option '--print-progress' takes only '--data-dir', not " + Quote(other));
    return options;
}

std::string UsageText(std::string_view version) {
    std::string text = "zentrova " + std::string(version) +
                       ": a ball rolls along a floating track; colours decide what it passes.\n\n"
                       "usage: zentrova [options]\n\n";
    for (const Flag& f : kFlags) {
        std::string left = "  " + std::string(f.name);
        if (!f.valueName.empty()) left += " " + std::string(f.valueName);
        // Help texts start in column 22, or two blanks after a longer left part: "  --seed N" is
        // 10 characters and gets 12 blanks.
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        text += left + std::string(f.help) + "\n";
    }
    text +=
        "\nExit status: 0 done, 1 a file could not be written, 2 a bad option, input script or content,\n"
        "3 --print-progress found no progress file.\n";
    return text;
}

}  // namespace zen::app
