/*
 * Turns the program's arguments into run options in one pass from left to right. Switches set a
 * bool and move on, while the other flags take the next argument as their value and check it. The
 * first bad argument ends the pass with a message in `error`; rules about pairs of flags wait
 * until the end, since flags may come in any order. Values are stored even when they are refused,
 * so a caller must check ok() before using the options. The help text is separate and has to be
 * kept in step by hand.
 */
#include "frontends/CommandLine.h"

#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

// Accepts a text only if the whole of it is one number that fits the type. from_chars ignores the
// locale and takes no leading blanks or plus sign, and a minus only for signed types, so "-1" is
// refused for an unsigned seed.
template <class Number>
bool parseNumber(const std::string& text, Number& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    // "12a" reads 12 without an error but stops at the a, so the end pointer has to be compared
    // too. A number too large for the type comes back as an error code.
    return ec == std::errc() && ptr == end && !text.empty();
}

#ifdef __EMSCRIPTEN__
// The browser's libc++ has no floating-point from_chars; strtod reads the same
// numbers once what from_chars refuses (leading blanks, a plus sign) is refused.
bool parseNumber(const std::string& text, double& out) {
    // As a plain function this overload is preferred to the template for a double. The cast is
    // needed because isspace() is undefined for negative char values.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return false;
    char* end = nullptr;
    // strtod() sets errno on a range error but never clears it, so an old ERANGE would make a good
    // number look bad.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // Text left over after the number refuses it, as in the template.
    return errno != ERANGE && end == text.c_str() + text.size();
}
#endif

// A value as an error message quotes it: short, one line.
std::string shown(const std::string& value) {
    // Cuts after 40 characters and marks the cut: a value of 50 gives the first 40 and "...", one
    // of exactly 40 is shown whole. Newlines become blanks.
    std::string out = "\"";
    for (std::size_t i = 0; i < value.size() && i < 40; ++i) out += value[i] == '\n' ? ' ' : value[i];
    return out + (value.size() > 40 ? "...\"" : "\"");
}

}  // namespace

CommandLine::Result CommandLine::parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name, so a run without flags gives an empty
    // list.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

// A flag given twice keeps its last value, as each one simply overwrites its option.
CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) {
    Result result;
    RunOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--headless") {
            o.headless = true;
            // Switches skip the rest of the loop, so they never take the argument after them.
            continue;
        }
        if (flag == "--endless" || flag == "--fullscreen" || flag == "--automation") {
            (flag == "--endless" ? o.endless : flag == "--fullscreen" ? o.fullscreen : o.automation) = true;
            continue;
        }
        if (flag == "--dev") {
            o.dev = true;
            continue;
        }
        if (flag == "--oracle") {
            o.oracle = true;
            continue;
        }
        if (flag == "--always-draw" || flag == "--first-frame") {
            (flag == "--always-draw" ? o.alwaysDraw : o.firstFrame) = true;
            continue;
        }
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad flag later in the line is still reported.
            o.help = true;
            continue;
        }
        // This list and the chain of branches below must agree. A flag missing here is refused as
        // unknown, and one listed here without a branch would swallow its value and do nothing.
        const bool takesValue = flag == "--scene" || flag == "--seconds" || flag == "--seed" ||
                                flag == "--data-dir" || flag == "--level" || flag == "--autoplay" ||
                                flag == "--balance" || flag == "--seeds" || flag == "--screenshot" ||
                                flag == "--frames" || flag == "--player" || flag == "--window" ||
                                flag == "--export-progress" || flag == "--import-progress";
        if (!takesValue) {
            result.error = "unknown flag " + shown(flag);
            return result;
        }
        // Tested before the index moves on, as a flag in last place has no argument to read.
        if (i + 1 >= args.size()) {
            result.error = flag + " needs a value";
            return result;
        }
        // Moves the index past the value, so the loop does not read it as a flag. It is taken as
        // it stands, even with a leading dash, which lets "--level -1" reach its own range
        // message.
        const std::string& value = args[++i];
        if (flag == "--scene") {
            // The branches record an error and still store the value; the check after the chain
            // returns before another flag is read.
            if (value.empty()) result.error = "--scene needs a scene name";
            o.scene = value;
        } else if (flag == "--seconds") {
            // isfinite() is needed next to the range: from_chars reads "nan" as a number, and NaN
            // is neither below 0 nor above the limit.
            double seconds = 0.0;
            if (!parseNumber(value, seconds) || !std::isfinite(seconds) || seconds < 0.0 || seconds > kMaxSeconds)
                result.error = "--seconds wants a number of seconds from 0 to " + std::to_string(int(kMaxSeconds)) +
                               "; got " + shown(value);
            o.seconds = seconds;
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            // Zero is a valid seed, and a number beyond 64 bits is refused instead of wrapping
            // round.
            if (!parseNumber(value, seed)) result.error = "--seed wants a whole number, 0 or more; got " + shown(value);
            o.seed = seed;
        } else if (flag == "--data-dir") {
            if (value.empty()) result.error = "--data-dir needs a folder";
            o.dataDir = value;
        } else if (flag == "--level") {
            int level = 0;
            // Levels count from 0, so 0 is the first one, and kMaxLevel itself is still allowed.
            if (!parseNumber(value, level) || level < 0 || level > kMaxLevel)
                result.error = "--level wants a level number from 0 to " + std::to_string(kMaxLevel) + "; got " +
                               shown(value);
            o.level = level;
        } else if (flag == "--autoplay") {
            int levels = 0;
            if (!parseNumber(value, levels) || levels < 1)
                result.error = "--autoplay wants a number of levels, 1 or more; got " + shown(value);
            o.autoplay = levels;
        } else if (flag == "--seeds") {
            int seeds = 0;
            if (!parseNumber(value, seeds) || seeds < 1)
                result.error = "--seeds wants a number of seeds, 1 or more; got " + shown(value);
            o.seeds = seeds;
        } else if (flag == "--balance") {
            // Splits at the first dash: "0-11" gives 0 and 11, and "3-3" is a single level. "-1-5"
            // splits at its leading dash, which leaves an empty first part that does not parse,
            // and "5-1" fails because the last is below the first.
            const auto dash = value.find('-');
            int first = 0, last = 0;
            if (dash == std::string::npos || !parseNumber(value.substr(0, dash), first) ||
                !parseNumber(value.substr(dash + 1), last) || first < 0 || last < first)
                result.error = "--balance wants levels FIRST-LAST (counted from 0), e.g. 0-11; got " + shown(value);
            o.balance = std::pair{first, last};
        } else if (flag == "--player") {
            // The two names are matched exactly, so "Strong" is refused.
            if (value != "strong" && value != "simple")
                result.error = "--player wants strong or simple; got \"" + value + "\"";
            o.player = value;
        } else if (flag == "--screenshot") {
            if (value.empty()) result.error = "--screenshot needs a file name";
            o.screenshot = value;
        } else if (flag == "--window") {
            // Splits at the first small x: "360x640" gives 360 and 640, while "1x2x3" leaves "2x3"
            // as the height, which does not parse. Both sides must be at least 1.
            const auto x = value.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(value.substr(0, x), w) || !parseNumber(value.substr(x + 1), h) ||
                w < 1 || h < 1)
                result.error = "--window wants a size WIDTHxHEIGHT in pixels, e.g. 360x640; got \"" + value + "\"";
            o.windowSize = std::pair{w, h};
        } else if (flag == "--export-progress" || flag == "--import-progress") {
            if (value.empty()) result.error = flag + " needs a file name";
            (flag == "--export-progress" ? o.exportProgress : o.importProgress) = value;
        } else if (flag == "--frames") {
            int frames = 0;
            if (!parseNumber(value, frames) || frames < 1)
                result.error = "--frames wants a number of frames, 1 or more; got " + shown(value);
            o.frames = frames;
        }
        // Stopping at once keeps the message about the earliest bad value, which a later flag
        // could otherwise overwrite.
        if (!result.ok()) return result;
    }
    // Headless runs draw nothing: a screenshot asked of one would silently not appear.
    if (o.headless && o.screenshot) result.error = "--screenshot needs the window; --headless takes no screenshot";
    // If the headless rule above failed as well, this message replaces it, so one error is
    // reported at a time.
    if (o.exportProgress && o.importProgress)
        result.error = "--export-progress and --import-progress go one at a time";
    return result;
}

// The defaults named here, such as 5 seconds or 10 seeds, are plain text and do not follow the
// code that sets them. A flag added to parse() needs its own entry here.
std::string CommandLine::usage() {
    return "usage: harvestday [flags]\n"
           "  --headless        run without a window for --seconds of game time\n"
           "  --fullscreen      start the window full screen (F11 toggles)\n"
           "  --screenshot FILE save a PNG of the last frame (with --frames; 1 frame without it); needs the window\n"
           "  --frames N        render N frames, then exit\n"
           "  --always-draw     draw every frame; by default the window draws only when the picture changes\n"
           "                    and sleeps while nothing moves (a run of --frames N draws all N)\n"
           "  --first-frame     print the time from process start to the first frame on screen\n"
           "  --window WxH      window size in pixels (default 720x1280, shrunk to fit the display)\n"
           "  --scene NAME      scene to start in (default: start)\n"
           "  --seconds S       game time to run, in seconds (default: 5)\n"
           "  --seed N          seed of the game's random draws\n"
           "  --data-dir DIR    folder for saved progress\n"
           "  --level N         store level N (counted from 0) before the game starts\n"
           "  --endless         start in the endless garden\n"
           "  --dev             show the developer's Log button on the menu (F1 opens the log anyway)\n"
           "  --automation      scripted play: commands on standard input, one JSON line each on standard output\n"
           "                    (step SECONDS, down X Y, move X Y, up, press NAME, back, state, quit);\n"
           "                    in the window, frames are a fixed 1/60 s so runs repeat, and screenshot FILE\n"
           "                    saves a PNG of the scene as it stands\n"
           "  --autoplay N      let the autoplayer play N levels from the stored one; one line per level\n"
           "  --player NAME     the autoplayer: strong (searches the placements, default) or simple (greedy)\n"
           "  --balance A-B     win rate and median placements per level A..B (counted from 0), both players\n"
           "  --seeds N         seeds per level for --balance (default: 10)\n"
           "  --oracle          with --balance: replay every day the strong player lost with a player that\n"
           "                    sees all the pairs it got, to tell a lost draw from a weak play\n"
           "  --export-progress FILE  write the saved progress into FILE, then exit\n"
           "  --import-progress FILE  replace the saved progress with FILE's (the old is kept as\n"
           "                    options.db.before-import-<time>), then exit\n"
           "  --help            show this list\n";
}
