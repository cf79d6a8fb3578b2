#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

// The scripted-play interface: one command a line in, exactly one line of
// JSON out. It drives the real game through the same finger path a player
// uses, so tests, tools and QA can play without a screen. It owns no loop of
// its own: a front-end feeds it lines (headless from stdin, the window
// between frames).
class Automation {
public:
    explicit Automation(engine::Engine& engine);

    // Runs one command; returns the JSON answer (one line, no newline).
    std::string execute(const std::string& line);
    bool quitRequested() const { return quit_; }

    // Set by a front-end that draws: saves the scene as it stands to a PNG
    // and says whether that worked. Without it `screenshot` is refused.
    std::function<bool(const std::string& path)> screenshot;

    // The game's state as the `state` command reports it.
    nlohmann::json snapshot() const;

    // The longest command line. A longer one is read to its end as it streams,
    // never held whole, and refused with one answer.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    enum class Read { Line, TooLong, End };
    // The next line of `in` (without its newline) into `line`; TooLong leaves
    // `line` empty; End when the stream has no more.
    static Read readLine(std::istream& in, std::string& line);
    // The answer to a line readLine() found too long.
    static std::string tooLongAnswer();

    static constexpr float kFrameTime = 1.0f / 60.0f;
    // The longest `step`: ten minutes of game time answers within seconds;
    // longer stretches are several steps, so no command can hang the game.
    static constexpr double kMaxStepSeconds = 600.0;

private:
    nlohmann::json step(double seconds);
    nlohmann::json press(const std::string& name);
    nlohmann::json stick(std::istringstream& in);

    engine::Engine& engine_;
    bool quit_ = false;
    bool fingerDown_ = false;
};
