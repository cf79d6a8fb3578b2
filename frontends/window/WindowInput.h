#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "frontends/window/ScreenMapping.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace engine {
class Engine;
}

namespace frontend {

class GameWindow;

// Turns SDL events into the engine's input: the mouse (left button held) and
// touch fingers become fingers in screen units (window coordinates), arrows/WASD and a
// gamepad's left stick a direction, the gyroscope a rotation rate; losing
// focus or going to the background pauses the engine clock; Escape and
// Back become engine::Input's Back press.
class WindowInput {
public:
    // The finger id the mouse uses; touch fingers get 1, 2, ...
    static constexpr int kMouseFinger = 0;

    WindowInput(engine::Engine& engine, GameWindow* window);
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // Opens the first game controller and gyroscope, if any (needs the SDL
    // game-controller and sensor subsystems; absent devices are fine).
    void openDevices();

    void handle(const SDL_Event& event);

    // Called with true when the game goes to the background, false when it returns.
    std::function<void(bool)> onPause;
    bool paused() const { return paused_; }
    // A steering key or stick is held: the game moves with no new events.
    bool steering() const;

    const ScreenMapping& mapping() const { return mapping_; }
    void setMapping(const ScreenMapping& mapping);

    // Writes the direction and a Back press (Escape, a phone's Back) since
    // the last frame to engine::Input (once per frame, before the step).
    void publish();
    // x right, y up, length at most 1: the keyboard wins over the stick.
    glm::vec2 direction() const;
    // Radians per second about the device's x, y, z (zero without a gyroscope).
    const glm::vec3& rotationRate() const { return rotationRate_; }
    bool hasGyroscope() const { return gyro_ != nullptr; }

private:
    void setPaused(bool paused);
    void releaseFingers();
    int touchFinger(std::int64_t sdlFinger, bool create);

    engine::Engine& engine_;
    GameWindow* window_;
    ScreenMapping mapping_;
    bool paused_ = false;
    bool mouseDown_ = false;
    bool backPending_ = false;
    std::map<std::int64_t, int> touchIds_;
    // Keys held: left, right, down, up.
    bool keys_[4] = {};
    glm::vec2 stick_{0.0f};
    glm::vec3 rotationRate_{0.0f};
    _SDL_GameController* controller_ = nullptr;
    _SDL_Sensor* gyro_ = nullptr;
};

}  // namespace frontend
