#pragma once

#include <array>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The screen interface of a level scene: the menu before play, the game panel
// during play, the end panel with success, failure or the endless result,
// the praise pop-up, and the debug, next, retry and continue buttons.
class UICanvas : public engine::Component {
public:
    using Panel = engine::Handle<engine::CanvasGroup>;

    Panel Menu;
    engine::Handle<engine::Text> Level;
    engine::Handle<engine::Button> Debug;
    Panel Info;
    Panel Game;
    Panel Amazing;
    Panel Goal;
    Panel Scores;
    engine::Handle<engine::Text> Timer;
    Panel End;
    Panel Fail;
    Panel EndScore;
    engine::Handle<engine::Button> Retry;
    Panel Success;
    engine::Handle<engine::Text> Score;
    engine::Handle<engine::Button> Next;
    engine::Handle<engine::Button> Continue;
    engine::Handle<engine::Text> Stats;    // the end panel's score and time
    engine::Handle<engine::Text> NewBest;  // the endless result's "New best!"
    Panel Hint;
    engine::Handle<engine::Text> HintText;

    static engine::Handle<UICanvas> _instance;

    float Seconds = 0.0f;

    engine::CanvasGroup* Active() const { return _active.get(); }
    void Active(engine::CanvasGroup* panel);

    void StartGame();
    void FinishGame(bool success, int score);
    void ShowAmazing();
    // A short line of help over the hand, fading after a moment.
    void ShowHint(const std::string& text);
    void ShowHide(engine::CanvasGroup* panel, bool show, bool nice);
    std::string GetTimer() const;
    // What the Timer label shows: GetTimer's minutes and seconds, without the
    // milliseconds that would change the picture every frame.
    std::string GetShownTimer() const;
    void OnDebug();
    void OnNext();
    void OnContinue();
    void OnRetry();

    // The praise text currently set (for the automation snapshot).
    std::string AmazingText() const;

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void FadeIn(engine::CanvasGroup& panel);
    void HideAmazing();
    void FillEndPanel(bool endless, bool success, int oldBest);
    engine::Object& PanelsParent();

    engine::Handle<engine::Text> _amazingText;
    std::array<std::string, 13> _amazingTexts;
    Panel _active;

    engine::Subscription _onDebug;
    engine::Subscription _onRetry;
    engine::Subscription _onNext;
    engine::Subscription _onContinue;
};
