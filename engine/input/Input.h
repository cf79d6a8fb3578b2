#pragma once

#include <array>
#include <cstddef>

namespace engine {

// The active device's two-axis direction control: keyboard arrows, a
// gamepad stick or the on-screen stick, whichever the front-end feeds.
struct DirectionInput {
    float x = 0.0f;        // right positive, -1..1
    float y = 0.0f;        // up positive, -1..1
    bool pressed = false;  // the control is being held
};

// Who moves the direction control. Each writes its own slot; the control
// reads the first pressed one in this order, so a finger on the on-screen
// stick (or a script) is not undone by an idle keyboard every frame.
enum class DirectionSource : std::size_t {
    Script,          // scripted play's `stick` command
    OnScreenStick,   // the touch / mouse stick drawn on screen
    Device,          // keyboard arrows / WASD and a gamepad stick
};

// Process-wide input values. Front-ends write them once per frame before
// stepping the engine; tests set them directly.
class Input {
public:
    static const DirectionInput& direction() { return direction_; }
    // Each axis is clamped to -1..1; a non-finite axis reads as 0.
    static void setDirection(DirectionInput value) { setDirection(DirectionSource::Device, value); }
    static void setDirection(DirectionSource source, DirectionInput value);
    static const DirectionInput& direction(DirectionSource source) { return sources_[std::size_t(source)]; }
    // True for the frame after the Back key (Escape, a phone's Back) was
    // pressed: every component that answers Back reads it in that frame.
    static bool backPressed() { return back_; }
    static void setBackPressed(bool pressed) { back_ = pressed; }
    // Centred and released, every source (also resets the gyroscope reading and Back).
    static void reset();

private:
    static inline std::array<DirectionInput, 3> sources_{};
    static inline DirectionInput direction_{};
    static inline bool back_ = false;
};

}  // namespace engine
