#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
class Text;
class Random;
}  // namespace engine

class CylinderCheck;
class GlobalShaderParams;

// The lock scene's own end around the dial lock: when the lock opens, the
// night tint lifts, and once the dials have closed up the praise shows, then
// the end panel with the taps against the par (the fewest taps that open it
// from the dealt start) and the stars. Its "Play again" deals a new shut
// lock; Retry plays the same start again. Also writes the "lock" section of
// the scripted-play snapshot.
class LockGame : public engine::Component {
public:
    engine::Handle<CylinderCheck> Check;
    engine::Handle<engine::Button> Again;
    engine::Handle<GlobalShaderParams> Night;
    engine::Handle<engine::Object> Shackle;  // lifts once the dials have closed up
    // A large reading of the gold dials against the card, for small screens.
    engine::Handle<engine::Text> Reading;
    std::vector<std::string> FaceNames;

    // Dial 3 on face 3, dial 4 on face 4, dial 5 on face 1.
    static constexpr std::array<int, 3> kCombination{3, 4, 1};

    // Starting faces for nine dials of `faces` faces each, drawn from
    // `random`, the middle group never already on the combination.
    static std::array<int, 9> StartFaces(engine::Random& random, int faces);
    // The start in play: dealt on first use, kept for Retry, dealt anew by Play again.
    static const std::array<int, 9>& CurrentStart(engine::Random& random, int faces);
    static void ForgetStart();
    // The fewest taps from `start` to the combination: each tap turns a dial one face on.
    static int Par(const std::array<int, 9>& start, int faces);

    bool Shown() const { return _shown; }
    int Moves() const;

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void OnAgain();
    void ShowEnd();
    void ShowReading();

    int _par = 0;
    bool _opened = false;
    bool _shown = false;
    engine::Subscription _onAgain;
    engine::Subscription _onEndNext;
    engine::Subscription _snapshot;
};
