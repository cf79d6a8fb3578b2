#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class Button;
class Scene;
class Text;
}  // namespace engine

// The start and the end every small scene shares: a goal card at the start
// (one line with an arrow, fading after a few seconds) and the end panel
// (won or lost, the time or the moves, coins or score, the best, one to
// three stars; "Retry", "Next" where the scene has one, "Home").
//
//     auto& end = UIEndPanel::Add(scene, {.Goal = "Hop up to the gold block"});
//     ...
//     end.Show({.Won = true, .Seconds = 12.4f, .Stars = 3, .Best = "12.4 s"});
//
// Retry reloads the scene, Home loads the modes scene, Next loads NextScene
// or raises NextPressed (the scene deals what comes next). While the panel shows the pause
// corner hides and Back goes Home. It writes the "end" section of the
// scripted-play snapshot: `ended`, and once ended `won` and the figures.
class UIEndPanel : public engine::Component {
public:
    struct Options {
        std::string Goal{};                   // the goal line shown at the start
        float GoalY = 300.0f;                 // its card's centre, reference pixels from the top
        bool GoalBeside = false;              // landscape: the card left of the scene, not over its top
        std::string WonTitle = "WELL DONE!";
        std::string LostTitle = "TRY AGAIN";
        std::string NextLabel{};              // a Next button with this label; empty: none
        std::string NextScene{};              // the scene Next loads; empty: Next raises NextPressed
        bool OutcomeSound = true;             // false where the level flow's canvas plays it
    };
    struct Result {
        bool Won = false;
        float Seconds = -1.0f;  // the time, for a timed scene
        int Moves = -1;         // taps, throws or tries, for a counted scene
        int Par = -1;           // the fewest moves that do it
        int Score = -1;         // coins or score, where the scene has them
        int ScoreOf = -1;       // out of how many
        std::string ScoreName = "Coins";
        int Stars = 0;          // 1..3 when won
        std::string Best{};     // the best as shown, this result included
        bool NewBest = false;
    };

    static constexpr float kGoalSeconds = 4.0f;  // how long the goal card stays

    static UIEndPanel& Add(engine::Scene& scene, Options options);
    // The scene's panel, or nullptr.
    static UIEndPanel* Current();
    // Whether the scene's end panel shows.
    static bool Showing();

    void Show(const Result& result);
    bool Ended() const { return _ended; }
    const Result& Shown() const { return _result; }
    void Write(nlohmann::json& snapshot) const;

    engine::Signal<> NextPressed;

    // Set by Add.
    Options Settings;
    engine::Handle<engine::CanvasGroup> GoalCard;
    engine::Handle<engine::CanvasGroup> Panel;
    engine::Handle<engine::Text> Title;
    engine::Handle<engine::Text> Stars;
    engine::Handle<engine::Text> Figures;
    engine::Handle<engine::Text> BestLine;
    engine::Handle<engine::Button> RetryButton;
    engine::Handle<engine::Button> NextButton;
    engine::Handle<engine::Button> HomeButton;

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    std::string FigureText() const;

    static engine::Handle<UIEndPanel> _instance;
    bool _ended = false;
    Result _result;
    engine::Subscription _onRetry;
    engine::Subscription _onNext;
    engine::Subscription _onHome;
    engine::Subscription _snapshot;
};
