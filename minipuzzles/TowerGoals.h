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
// tower shows at least 95 % the praise shows, then the end panel with the
// moves (units sent) against the par (the fewest units that show every goal)
// and the stars; its "Next" deals new goals, and "Reset" (or the panel's
// Retry) starts the same goals again. "Undo" takes back the last unit that
// landed (the tap still counts). Also writes the "towers" section of the
// scripted-play snapshot.
class TowerGoals : public engine::Component {
public:
    std::vector<engine::Handle<Tower>> Targets;
    std::vector<engine::Handle<Tower>> Sources;
    engine::Handle<engine::Button> Next;
    engine::Handle<engine::Button> Reset;
    engine::Handle<engine::Button> Undo;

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
    // The fewest units from `sources` whose mix shows `goal` at kShownToSolve
    // or more (at most `most`; more than that: most + 1).
    static int FewestUnits(const engine::Color& goal, const std::vector<engine::Color>& sources, int most = 4);
    // 3 stars at par, 2 within three moves over it, else 1.
    static int StarsFor(int moves, int par);

    bool Solved() const { return _solved; }
    int Moves() const { return _moves; }
    int Par() const { return _par; }

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    bool AllShown() const;
    void OnNext();
    void OnReset();
    void OnUndo();
    void CountLandings();
    void ShowEnd();

    bool _solved = false;
    int _moves = 0;
    int _par = 0;
    std::vector<std::size_t> _received;  // units landed per target, as last seen
    std::vector<int> _order;             // the targets that received, in order
    engine::Subscription _onUndo;
    engine::Subscription _onEndNext;
    engine::Subscription _onNext;
    engine::Subscription _onReset;
    engine::Subscription _snapshot;
};
