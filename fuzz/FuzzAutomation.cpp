// Scripted-play commands, any bytes, one command a line, into a live game:
// every answer must be one line of valid JSON.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Log.h"
#include "frontends/Automation.h"
#include "frontends/GameSession.h"

namespace {

// Kept until the process ends and never destroyed: static destruction order
// at exit would otherwise tear the game down after the engine's registries.
GameSession* session = nullptr;
Automation* automation = nullptr;
int inputs = 0;

void boot() {
    delete automation;
    delete session;
    SessionOptions o;
    o.inMemory = true;
    o.seed = 3;
    session = new GameSession(o);
    session->boot();
    automation = new Automation(session->engine());
}

// Running frames is nearly all an input costs (a frame of the crop scene is
// a few milliseconds under the sanitizers and coverage), and the monkey plays
// millions of frames anyway. So here only steps too short for a frame reach
// the game, and one `press` (two frames) an input; every other line goes
// through the parser as it stands. Steps the automation refuses still do.
constexpr double kShortestFrameStep = 0.5 / 60.0;
constexpr int kMostPressesAnInput = 1;

// Whether a line stays away from the game, read the way the automation reads
// it (leading blanks skipped): a step it would run frames for, or a press
// beyond the first.
bool heldBack(const std::string& line, int& presses) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "press") return ++presses > kMostPressesAnInput;
    double seconds = 0;
    if (command != "step" || !(in >> seconds)) return false;
    return seconds >= kShortestFrameStep && seconds <= Automation::kMaxStepSeconds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::instance().setStderrEnabled(false);
    boot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fresh game now and then keeps runs from depending on a long history.
    if (++inputs % 256 == 0) boot();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    int presses = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (heldBack(line, presses)) continue;
        const std::string answer = automation->execute(line);
        if (!nlohmann::json::accept(answer) || answer.find('\n') != std::string::npos) {
            std::fprintf(stderr, "not one line of JSON: %s\n", answer.c_str());
            std::abort();
        }
        // A fresh interface for the same game: booting one is most of what a
        // `quit` would cost, and the periodic reboot above starts games anew.
        if (automation->quitRequested()) {
            delete automation;
            automation = new Automation(session->engine());
        }
    }
    engine::Log::instance().memory().clear();
    return 0;
}
