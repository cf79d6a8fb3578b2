#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Garden;

// The end panel's Home button, and the won day's own lines on it: the day, one to three stars and
// the best score ever made on that day (kept in the options store as
// "DayBest.<level>"). One star for the win, two for a score of at least
// twice the day's goal, three for three times it; the goal's size is the
// "All" goal or, without one, the colour goals together.
class GardenEnd : public engine::Component {
public:
    engine::Handle<engine::Text> Day;      // set in the scene
    engine::Handle<engine::Text> DayBest;
    std::array<engine::Handle<engine::Text>, 3> Stars;
    engine::Handle<engine::Button> Home;  // on every end panel: to the modes screen

    static int StarsFor(int score, int goal);
    static int GoalSize(const Garden& garden);
    static std::string BestKey(int level) { return "DayBest." + std::to_string(level); }

    // What the won panel shows: 0 before a won day ends.
    int Earned() const { return _earned; }
    int Best() const { return _best; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void OnGameEnd();

    int _earned = 0;
    int _best = 0;
    engine::Subscription _onGameEnd;
    engine::Subscription _onHome;
};
