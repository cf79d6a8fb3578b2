#include "frontends/CommandLine.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

template <class Number>
bool parseNumber(const std::string& text, Number& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

CommandLine::Result CommandLine::parse(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) {
    Result result;
    RunOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--headless") {
            o.headless = true;
            continue;
        }
        if (flag == "--endless" || flag == "--fullscreen" || flag == "--automation") {
            (flag == "--endless" ? o.endless : flag == "--fullscreen" ? o.fullscreen : o.automation) = true;
            continue;
        }
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            continue;
        }
        const bool takesValue =
            flag == "--scene" || flag == "--seconds" || flag == "--seed" || flag == "--data-dir" || flag == "--level" ||
                                flag == "--screenshot" || flag == "--frames";
        if (!takesValue) {
            result.error = "unknown flag \"" + flag + "\"";
            return result;
        }
        if (i + 1 >= args.size()) {
            result.error = flag + " needs a value";
            return result;
        }
        const std::string& value = args[++i];
        if (flag == "--scene") {
            if (value.empty()) result.error = "--scene needs a scene name";
            o.scene = value;
        } else if (flag == "--seconds") {
            double seconds = 0.0;
            if (!parseNumber(value, seconds) || !std::isfinite(seconds) || seconds < 0.0)
                result.error = "--seconds wants a number of seconds, 0 or more; got \"" + value + "\"";
            o.seconds = seconds;
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (!parseNumber(value, seed)) result.error = "--seed wants a whole number, 0 or more; got \"" + value + "\"";
            o.seed = seed;
        } else if (flag == "--data-dir") {
            if (value.empty()) result.error = "--data-dir needs a folder";
            o.dataDir = value;
        } else if (flag == "--level") {
            int level = 0;
            if (!parseNumber(value, level) || level < 0)
                result.error = "--level wants a level number, 0 or more; got \"" + value + "\"";
            o.level = level;
        } else if (flag == "--screenshot") {
            if (value.empty()) result.error = "--screenshot needs a file name";
            o.screenshot = value;
        } else if (flag == "--frames") {
            int frames = 0;
            if (!parseNumber(value, frames) || frames < 1)
                result.error = "--frames wants a number of frames, 1 or more; got \"" + value + "\"";
            o.frames = frames;
        }
        if (!result.ok()) return result;
    }
    return result;
}

std::string CommandLine::usage() {
    return "usage: harvestday [flags]\n"
           "  --headless        run without a window for --seconds of game time\n"
           "  --fullscreen      start the window full screen (F11 toggles)\n"
           "  --automation      fixed 1/60 s frames without vertical sync (repeatable runs)\n"
           "  --screenshot FILE save a PNG of the last frame (with --frames; 1 frame without it)\n"
           "  --frames N        render N frames, then exit\n"
           "  --endless         play the garden in endless mode\n"
           "  --scene NAME      scene to start in (default: start)\n"
           "  --seconds S       game time to run, in seconds (default: 5)\n"
           "  --seed N          seed of the game's random draws\n"
           "  --data-dir DIR    folder for saved progress\n"
           "  --level N         store level N (counted from 0) before the game starts\n"
           "  --help            show this list\n";
}
