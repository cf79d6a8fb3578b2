/*
 * Input takes two routes from SDL to the engine. Finger and mouse events go straight to the
 * engine's touch input as handle() sees them, while keys, stick and Back presses are only stored
 * there and reach engine::Input when publish() runs. So a frame's events must be handled before
 * publish(), and publish() must run before the engine step that reads it. Pausing cuts across
 * both: it lifts held fingers and clears held keys and stick, so nothing stays pressed while the
 * window is away.
 */
#include "frontends/window/WindowInput.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <SDL.h>
#include <glm/geometric.hpp>

#include "engine/scene/Engine.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/Input.h"
#include "engine/scene/Log.h"
#include "engine/ui/Screen.h"
#include "engine/input/TouchInput.h"
#include "frontends/window/GameWindow.h"

namespace frontend {

namespace {

constexpr float kStickDeadZone = 0.2f;

// Maps a raw axis value to -1..1 with a dead zone around the centre. A raw 19660 is about 0.6,
// which gives (0.6 - 0.2) / 0.8 = 0.5; anything under 0.2 gives exactly 0, which steering() relies
// on.
float stickValue(Sint16 raw) {
    float v = static_cast<float>(raw) / 32767.0f;
    if (std::fabs(v) < kStickDeadZone) return 0.0f;
    // Rescale past the dead zone so small pushes still start at zero.
    float sign = v < 0 ? -1.0f : 1.0f;
    // The min also catches raw -32768, which divides to slightly past -1.
    return sign * std::min(1.0f, (std::fabs(v) - kStickDeadZone) / (1.0f - kStickDeadZone));
}

}  // namespace

// The window may be null and is never deleted here; without one, the mapping stays at its default
// until setMapping() is called.
WindowInput::WindowInput(engine::Engine& engine, GameWindow* window) : engine_(engine), window_(window) {
    if (window_) setMapping(window_->mapping());
}

WindowInput::~WindowInput() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (gyro_) SDL_SensorClose(gyro_);
}

void WindowInput::openDevices() {
    // A device that fails to open leaves the pointer null, so the loop goes on to the next one.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    }
    for (int i = 0; i < SDL_NumSensors() && !gyro_; ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO) gyro_ = SDL_SensorOpen(i);
    }
    if (gyro_) engine::logInfo("[window] gyroscope found");
}

// Keeps the mapping used for touch positions and the engine's screen size in step; change them
// together.
void WindowInput::setMapping(const ScreenMapping& mapping) {
    mapping_ = mapping;
    engine::Screen::setSize(mapping_.screenSize());
}

void WindowInput::setPaused(bool paused) {
    // One switch away can send focus lost, minimized and hidden in a row; only the first gets
    // through, so onPause runs once per change.
    if (paused == paused_) return;
    paused_ = paused;
    // A finger held while the window goes away would never be lifted.
    if (paused) releaseFingers();
    engine_.time().paused = paused;
    engine::logInfo(paused ? "[window] paused" : "[window] resumed");
    if (onPause) onPause(paused);
}

void WindowInput::releaseFingers() {
    if (mouseDown_) engine_.touch().fingerUp(kMouseFinger);
    mouseDown_ = false;
    // Once the ids are gone, later motion or lift events of these fingers find no id and are
    // ignored, so no finger is lifted twice.
    for (const auto& [sdl, id] : touchIds_) engine_.touch().fingerUp(id);
    touchIds_.clear();
    // Key releases go elsewhere once focus is lost, so a held key would keep steering after the
    // return.
    for (bool& k : keys_) k = false;
    stick_ = glm::vec2(0.0f);
}

// Maps SDL's finger id to a small engine id, or returns -1 for an unknown finger when create is
// false.
int WindowInput::touchFinger(std::int64_t sdlFinger, bool create) {
    auto it = touchIds_.find(sdlFinger);
    if (it != touchIds_.end()) return it->second;
    if (!create) return -1;
    // Reuse the smallest free id so ids stay small across many touches.
    auto taken = [&](int candidate) {
        for (const auto& [key, value] : touchIds_) {
            if (value == candidate) return true;
        }
        return false;
    };
    // Starts at 1 because 0 is the mouse. With 1, 2 and 3 held, lifting 2 gives the next finger 2
    // again.
    int id = 1;
    while (taken(id)) ++id;
    touchIds_[sdlFinger] = id;
    return id;
}

void WindowInput::handle(const SDL_Event& event) {
    engine::TouchInput& touch = engine_.touch();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; the finger events carry those.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || paused_) break;
            mouseDown_ = true;
            touch.fingerDown(kMouseFinger, glm::vec2{static_cast<float>(event.button.x),
                                                                     static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touch.fingerMove(kMouseFinger, glm::vec2{static_cast<float>(event.motion.x),
                                                                     static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            // Moves to the release point first, so the finger lifts where the button did even if
            // no motion event came before.
            touch.fingerMove(kMouseFinger, glm::vec2{static_cast<float>(event.button.x),
                                                                     static_cast<float>(event.button.y)});
            touch.fingerUp(kMouseFinger);
            mouseDown_ = false;
            break;
        case SDL_FINGERDOWN: {
            // No id is made for a touch that begins while paused, so the rest of that touch is
            // ignored too, even after resuming.
            if (paused_) break;
            int id = touchFinger(event.tfinger.fingerId, true);
            touch.fingerDown(id, mapping_.normalizedToScreen({event.tfinger.x, event.tfinger.y}));
            break;
        }
        case SDL_FINGERMOTION: {
            int id = touchFinger(event.tfinger.fingerId, false);
            if (id >= 0) touch.fingerMove(id, mapping_.normalizedToScreen({event.tfinger.x, event.tfinger.y}));
            break;
        }
        case SDL_FINGERUP: {
            int id = touchFinger(event.tfinger.fingerId, false);
            if (id < 0) break;
            touch.fingerMove(id, mapping_.normalizedToScreen({event.tfinger.x, event.tfinger.y}));
            touch.fingerUp(id);
            // Frees the id for the next finger, so this must follow fingerUp.
            touchIds_.erase(event.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            // Key repeats are skipped, so holding Escape counts as one Back press.
            if (down && !event.key.repeat &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                backPending_ = true;
            }
            // Scancodes name key positions, so WASD keeps its shape on other keyboard layouts.
            switch (event.key.keysym.scancode) {
                case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: keys_[0] = down; break;
                case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: keys_[1] = down; break;
                case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: keys_[2] = down; break;
                case SDL_SCANCODE_UP: case SDL_SCANCODE_W: keys_[3] = down; break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, but in the removed event it is an instance id, hence
            // the different lookup below.
            if (!controller_) controller_ = SDL_GameControllerOpen(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                stick_ = glm::vec2(0.0f);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = stickValue(event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -stickValue(event.caxis.value);  // SDL's y points down
            break;
        case SDL_SENSORUPDATE:
            // Other sensors may report as well; only the opened gyroscope counts.
            if (gyro_ && event.sensor.which == SDL_SensorGetInstanceID(gyro_)) {
                rotationRate_ = {event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]};
                // The second argument is the identity rotation (w comes first); only the rate is
                // measured.
                engine::Gyroscope::instance().setReading(rotationRate_, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    setPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    setPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    if (window_) {
                        window_->refreshSize();
                        // Read after refreshSize() and passed through setMapping(), so the
                        // engine's screen size follows the window.
                        setMapping(window_->mapping());
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            break;
        default:
            break;
    }
}

void WindowInput::publish() {
    engine::Input::setBackPressed(backPending_);
    // Cleared once handed over, so a press lasts one publish, and one pressed and released between
    // two frames is still seen.
    backPending_ = false;
    const glm::vec2 d = direction();
    engine::Input::setDirection({d.x, d.y, steering()});
}

// Can be true while direction() is zero, as when left and right are held together.
bool WindowInput::steering() const {
    return std::any_of(std::begin(keys_), std::end(keys_), [](bool k) { return k; }) || stick_ != glm::vec2(0.0f);
}

glm::vec2 WindowInput::direction() const {
    glm::vec2 keys{(keys_[1] ? 1.0f : 0.0f) - (keys_[0] ? 1.0f : 0.0f), (keys_[3] ? 1.0f : 0.0f) - (keys_[2] ? 1.0f : 0.0f)};
    // Up and right give about (0.71, 0.71), so diagonals are no faster. Opposite keys cancel to
    // zero, which normalize cannot take, and the stick decides instead.
    if (keys != glm::vec2(0.0f)) return glm::normalize(keys);
    float length = glm::length(stick_);
    // Only shortens: a corner push of (1, 1) is scaled to length 1, while (0.3, 0.4) keeps its
    // length of 0.5.
    return length > 1.0f ? stick_ / length : stick_;
}

}  // namespace frontend
