// Scripted-play commands, any bytes, one command a line, into a live game:
// every answer must be one line of valid JSON.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

// Stepping the game is nearly all an input costs, and the monkey plays long
// stretches anyway: here a step runs at most one frame and an input at most a
// few, so the parser sees several times more inputs. Steps the automation
// refuses (beyond its bound) still go through it.
constexpr double kMostSecondsAStep = 1.0 / 60.0;
constexpr int kMostStepsAnInput = 4;

bool isStep(const std::string& line) { return line.rfind("step", 0) == 0; }

bool slow(const std::string& line) {
    if (!isStep(line)) return false;
    char* end = nullptr;
    const double seconds = std::strtod(line.c_str() + 4, &end);
    return seconds > kMostSecondsAStep && seconds <= Automation::kMaxStepSeconds;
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
    int steps = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (slow(line) || (isStep(line) && ++steps > kMostStepsAnInput)) continue;
        const std::string answer = automation->execute(line);
        if (!nlohmann::json::accept(answer) || answer.find('\n') != std::string::npos) {
            std::fprintf(stderr, "not one line of JSON: %s\n", answer.c_str());
            std::abort();
        }
        if (automation->quitRequested()) boot();
    }
    engine::Log::instance().memory().clear();
    return 0;
}
