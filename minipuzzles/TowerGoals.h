#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
class Random;
}  // namespace engine

class Tower;

// The towers scene's own end around the mixing puzzle: when every target
// tower shows at least 95 % the praise shows and "Next" deals new goals;
// "Reset" starts the same goals again. Also writes the "towers" section of
// the scripted-play snapshot.
class TowerGoals : public engine::Component {
public:
    std::vector<engine::Handle<Tower>> Targets;
    std::vector<engine::Handle<Tower>> Sources;
    engine::Handle<engine::Button> Next;
    engine::Handle<engine::Button> Reset;

    static constexpr int kShownToSolve = 95;  // percent, as the towers show it

    // A goal for each of `count` targets, as the mean of two to four units of
    // the source colours (so every goal can be mixed exactly), no goal a plain
    // source colour and no two alike. Every draw comes from `random`.
    struct Goal {
        engine::Color color;
        std::vector<int> recipe;  // indices into the sources, one per unit
    };
    static std::vector<Goal> Deal(engine::Random& random, const std::vector<engine::Color>& sources, int count);

    // The goals in play: dealt on first use, kept across "Reset", dealt anew by "Next".
    static const std::vector<Goal>& CurrentGoals(engine::Random& random, const std::vector<engine::Color>& sources,
                                                 int count);
    // Forgets the goals in play (the next load deals new ones).
    static void ForgetGoals();

    bool Solved() const { return _solved; }

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    bool AllShown() const;
    void OnNext();
    void OnReset();

    bool _solved = false;
    engine::Subscription _onNext;
    engine::Subscription _onReset;
    engine::Subscription _snapshot;
};
