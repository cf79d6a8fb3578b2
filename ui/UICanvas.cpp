/*
 * Switches a level scene between its menu, game and end panels and keeps the play clock. onCreate
 * puts the panels in their starting state and connects the buttons, onStart makes the menu the
 * active panel, then StartGame and FinishGame move on through Active, which fades the old panel
 * out before the next one in. _active therefore lags behind a request by one fade. The praise and
 * hint pop-ups run their own fades beside this, and the handles to panels and labels may be empty,
 * in which case that part is skipped.
 */
#include "ui/UICanvas.h"

#include <cmath>
#include <cstdio>

#include "core/GameBase.h"
#include "core/GameOptions.h"
#include "core/GameSound.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LogConsole.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

engine::Handle<UICanvas> UICanvas::_instance;

namespace {

engine::TweenManager& Tweens() { return engine::Engine::current().tweens(); }

// Length of one fade in seconds; a switch in Active runs two in a row, so it takes about one
// second.
constexpr float kFade = 0.5f;
constexpr float kHintSeconds = 1.4f;  // how long a hint stays before it fades

}  // namespace

// The object the panels hang under, found through the menu's parent. Falls back to this
// component's own object when there is no menu or the menu has no parent.
engine::Object& UICanvas::PanelsParent() {
    const engine::CanvasGroup* menu = Menu.get();
    engine::Transform* parent = menu ? menu->transform().parent() : nullptr;
    return parent ? parent->object() : object();
}

void UICanvas::onCreate() {
    _instance = this;
    if (engine::CanvasGroup* amazing = Amazing.get()) {
        _amazingText = amazing->object().getComponentInChildren<engine::Text>(true);
    }
    // Thirteen entries, matching the array size in the header and the index range in ShowAmazing;
    // change all three together.
    _amazingTexts = {"Amazing!",   "Beautiful!", "Wonderful!",  "Gorgeous!",  "Incredible!",
                     "Sparkling!", "Unbelievable!", "Brilliant!", "Fabulous!", "Impressive!",
                     "Magnificent!", "Fantastic!", "Stunning!"};
    if (engine::CanvasGroup* amazing = Amazing.get()) {
        amazing->setAlpha(0.0f);
        amazing->object().setActive(false);
    }
    if (engine::CanvasGroup* fail = Fail.get()) fail->object().setActive(false);
    if (engine::CanvasGroup* success = Success.get()) success->object().setActive(false);
    if (engine::CanvasGroup* hint = Hint.get()) {
        hint->setAlpha(0.0f);
        hint->object().setActive(false);
    }
    if (engine::Text* best = NewBest.get()) best->object().setActive(false);
    // The frame drawn before the first update already shows the menu state only.
    ShowHide(Game.get(), false, false);
    ShowHide(End.get(), false, false);
    if (engine::CanvasGroup* menu = Menu.get()) {
        menu->setAlpha(1.0f);
        menu->object().setActive(true);
    }

    // The subscriptions are members because the handlers use `this` and belong to this component's
    // lifetime.
    if (engine::Button* b = Debug.get()) _onDebug = b->clicked.subscribe([this] { OnDebug(); });
    if (engine::Button* b = Retry.get()) _onRetry = b->clicked.subscribe([this] { OnRetry(); });
    if (engine::Button* b = Next.get()) _onNext = b->clicked.subscribe([this] { OnNext(); });
    if (engine::Button* b = Continue.get()) _onContinue = b->clicked.subscribe([this] { OnContinue(); });
}

void UICanvas::onStart() {
    const bool endless = GameBase::EndlessMode();
    if (engine::CanvasGroup* goal = Goal.get()) goal->object().setActive(!endless);
    if (engine::CanvasGroup* scores = Scores.get()) scores->object().setActive(endless);
    // Levels are stored from 0 and shown from 1, so stored level 0 reads "LEVEL 1".
    if (engine::Text* level = Level.get()) level->setText("LEVEL " + std::to_string(GameOptions::Level() + 1));
    ShowHide(Menu.get(), true, false);  // shown whole from the first frame, no fade from nothing
    ShowHide(Game.get(), false, false);
    ShowHide(End.get(), false, false);
    // Set directly rather than through Active, which would fade the menu in; StartGame then finds
    // an old panel to fade out.
    _active = Menu;
}

void UICanvas::onUpdate() {
    // The play clock runs while a level is being played; the Timer label shows it.
    engine::Engine& engine = engine::Engine::current();
    // The clock stands still before the start and after the finish, so the end panel reads the
    // final time. It advances even without a Timer label, as the label is checked afterwards.
    const bool running = GameBase::LevelStarted() && !GameBase::LevelFinished();
    if (running) Seconds += engine.time().deltaTime;
    engine::Text* timer = Timer.get();
    if (!timer) return;
    // At 12.3 s this writes 00:12, and the frame requested below comes 0.7 s later, when the label
    // turns to 00:13.
    timer->setText(GetShownTimer());
    // The label changes once a second: a board waiting for a drag is a still
    // picture the window need not draw until then.
    if (running) engine.requestFrameAt(engine.time().time + (std::floor(double(Seconds)) + 1.0 - double(Seconds)));
}

void UICanvas::FadeIn(engine::CanvasGroup& panel) {
    // Made transparent before it is activated, so it cannot appear for a frame at its former
    // alpha.
    panel.setAlpha(0.0f);
    panel.object().setActive(true);
    Tweens().fadeTo(panel, 1.0f, kFade);
}

// Shows or hides one panel without touching _active. Without `nice` only the active flag changes
// and alpha stays as it was, so a panel that was faded out needs its alpha restored first, as
// onCreate does for the menu.
void UICanvas::ShowHide(engine::CanvasGroup* panel, bool show, bool nice) {
    if (!panel) return;
    if (!nice) {
        panel->object().setActive(show);
        return;
    }
    if (show) {
        FadeIn(*panel);
        return;
    }
    // A handle rather than the pointer goes into the callback, since the panel may be gone when
    // the fade ends half a second later.
    engine::Handle<engine::CanvasGroup> hidden(panel);
    Tweens().fadeTo(*panel, 0.0f, kFade).onComplete([hidden] {
        if (engine::CanvasGroup* p = hidden.get()) p->object().setActive(false);
    });
}

// Switches the main panel: the old one fades out and is deactivated, and only then does _active
// change and the new one fade in. With no old panel the new one fades in at once. A null panel
// fades out the old one and leaves none active.
void UICanvas::Active(engine::CanvasGroup* panel) {
    if (panel == _active.get()) return;
    engine::Handle<engine::CanvasGroup> next(panel);
    engine::CanvasGroup* old = _active.get();
    if (!old) {
        _active = next;
        if (panel) FadeIn(*panel);
        return;
    }
    // _active keeps naming the old panel until it has faded out.
    engine::Handle<engine::CanvasGroup> previous(old);
    Tweens().fadeTo(*old, 0.0f, kFade).onComplete([this, previous, next] {
        if (engine::CanvasGroup* p = previous.get()) p->object().setActive(false);
        // A switch requested during the same cross-fade may have brought in
        // another panel a moment ago: only the panel requested last stays.
        if (engine::CanvasGroup* shownNow = _active.get(); shownNow && shownNow != next.get()) {
            shownNow->object().setActive(false);
        }
        _active = next;
        if (engine::CanvasGroup* n = next.get()) FadeIn(*n);
    });
}

void UICanvas::StartGame() {
    if (_active.get() == Game.get()) return;
    // The goal card must leave the menu before Active is called, or it would fade and be
    // deactivated with it.
    if (engine::CanvasGroup* goal = Goal.get()) {
        // Beside the menu (in the frame the panels share), so it stays when the menu goes.
        engine::Object& beside = PanelsParent();
        if (auto* rect = goal->getComponent<engine::RectTransform>()) rect->setParentKeepingPlacement(beside);
        else goal->transform().setParent(&beside.transform(), true);
    }
    // Each start counts from zero; onUpdate adds to this while the level runs.
    Seconds = 0.0f;
    Active(Game.get());
    // The info stays for four seconds and is fully transparent after five.
    if (engine::CanvasGroup* info = Info.get()) Tweens().fadeTo(*info, 0.0f, 1.0f).setDelay(4.0f);
}

void UICanvas::FinishGame(bool success, int /*score: the end panel reads the options*/) {
    if (_active.get() == End.get()) return;
    engine::CanvasGroup* game = Game.get();
    // The reverse of the move in StartGame: under the game panel, the goal card disappears
    // together with it when the end panel takes over.
    if (engine::CanvasGroup* goal = Goal.get(); goal && game) {
        if (auto* rect = goal->getComponent<engine::RectTransform>()) rect->setParentKeepingPlacement(game->object());
        else goal->transform().setParent(&game->transform(), true);
    }
    Active(End.get());
    // Praise for the last move may still be on screen and would otherwise linger over the end
    // panel.
    HideAmazing();
    engine::CanvasGroup* fail = Fail.get();
    engine::CanvasGroup* win = Success.get();
    // Read before this run's score is handed to BestScore below; FillEndPanel needs the former
    // best to tell whether it was beaten.
    const int oldBest = GameOptions::BestScore();
    FillEndPanel(GameBase::EndlessMode(), success, oldBest);
    // An endless run has no win or loss, so both of those panels stay off and the score panel
    // shows instead.
    if (GameBase::EndlessMode()) {
        GameOptions::BestScore(GameOptions::LevelScore());
        if (fail) fail->object().setActive(false);
        if (win) win->object().setActive(false);
        if (engine::CanvasGroup* endScore = EndScore.get()) endScore->object().setActive(true);
        return;
    }
    // Kept now, not on Next: the player may close the game on this panel.
    if (success) GameOptions::RecordWin();
    if (win) win->object().setActive(success);
    if (fail) fail->object().setActive(!success);
}

void UICanvas::FillEndPanel(bool endless, bool success, int oldBest) {
    // Fractions are cut off, not rounded: 125.9 s gives 02:05. Minutes run on past an hour, so
    // 3700 s gives 61:40.
    const int whole = int(Seconds);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", whole / 60, whole % 60);
    if (engine::Text* stats = Stats.get()) {
        stats->setText(endless ? std::string("Time: ") + time
                               : "Score: " + std::to_string(GameOptions::LevelScore()) + "    Time: " + time);
    }
    // Equalling the old best does not count, and outside endless mode there is never a new best
    // here.
    const bool beaten = endless && GameOptions::LevelScore() > oldBest;
    if (engine::Text* best = NewBest.get()) {
        best->object().setActive(beaten);
        if (beaten) {
            // The moment it shows: a pop and a gentle pulse while the panel stays.
            engine::Transform& t = best->transform();
            t.setLocalScale(glm::vec3(0.2f));
            // The delay lets the outgoing panel finish its fade, so the pop starts as the end
            // panel begins to appear.
            Tweens().scaleTo(t, glm::vec3(1.0f), 0.6f).setDelay(kFade).setEase(engine::Ease::OutElastic);
        }
    }
    // An endless run that sets no new best plays "Lose" whatever `success` says.
    if (beaten) GameSound::Play("NewBest");
    else if (endless || !success) GameSound::Play("Lose");
    else GameSound::Play("Win");
}

void UICanvas::HideAmazing() {
    engine::CanvasGroup* amazing = Amazing.get();
    if (!amazing || !amazing->object().activeSelf()) return;
    // Running tweens go first, otherwise a fade still in progress would write over the alpha set
    // below. The text is a target of its own because its scale is animated separately.
    Tweens().killTarget(amazing->object());
    if (engine::Text* text = _amazingText.get()) Tweens().killTarget(text->object());
    amazing->setAlpha(0.0f);
    amazing->object().setActive(false);
}

void UICanvas::ShowHint(const std::string& text) {
    engine::CanvasGroup* hint = Hint.get();
    if (!hint) return;
    if (engine::Text* label = HintText.get()) label->setText(text);
    // Drops the fades of an earlier hint, whose delayed fade-out would cut this one short.
    Tweens().killTarget(hint->object());
    hint->object().setActive(true);
    Tweens().fadeTo(*hint, 1.0f, 0.15f);
    engine::Handle<engine::CanvasGroup> shown(hint);
    // The delay counts from the call and includes the 0.15 s fade-in, so the hint is gone after
    // 1.7 s.
    Tweens().fadeTo(*hint, 0.0f, 0.3f).setDelay(kHintSeconds).onComplete([shown] {
        if (engine::CanvasGroup* p = shown.get()) p->object().setActive(false);
    });
}

void UICanvas::ShowAmazing() {
    engine::CanvasGroup* amazing = Amazing.get();
    if (!amazing) return;
    amazing->setAlpha(0.0f);
    amazing->object().setActive(true);
    if (engine::Text* text = _amazingText.get()) {
        text->transform().setLocalScale(glm::vec3(0.0f));
        Tweens().scaleTo(text->transform(), glm::vec3(1.0f), 0.5f);
        text->setText(_amazingTexts[std::size_t(engine::Engine::current().random().range(0, 13))]);
    }
    Tweens().fadeTo(*amazing, 1.0f, kFade);
    GameSound::Play("Praise");
    engine::Handle<engine::CanvasGroup> shown(amazing);
    // Counted from the call, so the praise stands at full alpha for 0.5 to 1.5 s. The lower bound
    // must stay above kFade, or the fade-out would start before the fade-in is done.
    const float hold = engine::Engine::current().random().range(1.0f, 2.0f);
    Tweens().fadeTo(*amazing, 0.0f, kFade).setDelay(hold).onComplete([shown] {
        if (engine::CanvasGroup* p = shown.get()) p->object().setActive(false);
    });
}

// Formats the clock as minutes, seconds and milliseconds: 65.25 s gives 01:05:250.
std::string UICanvas::GetTimer() const {
    const float s = Seconds;
    const int whole = int(s);
    // Milliseconds as a real number, rounded half to even (the game's rounding
    // everywhere) and kept to the three-digit field.
    const float millis = std::fmod(s * 1000.0f, 1000.0f);
    // A remainder of 999.6 would round to 1000 and need a fourth digit, so it is held at 999.
    const int ms = std::min(999, int(std::nearbyint(millis)));
    char out[32];
    std::snprintf(out, sizeof out, "%02d:%02d:%03d", whole / 60, whole % 60, ms);
    return out;
}

std::string UICanvas::GetShownTimer() const {
    const int whole = int(Seconds);
    char out[32];
    std::snprintf(out, sizeof out, "%02d:%02d", whole / 60, whole % 60);
    return out;
}

// The text outlives the pop-up: hiding the praise does not clear it. Empty when no text was found
// under the panel.
std::string UICanvas::AmazingText() const {
    const engine::Text* text = _amazingText.get();
    return text ? text->text() : std::string();
}

void UICanvas::OnDebug() {
    // The level scene's own console comes first; the one in the persistent scene is opened only
    // when the level has none.
    if (auto* console = engine::Engine::current().scene().findComponent<engine::LogConsole>(true)) console->open();
    else if (auto* kept = engine::Engine::current().persistentScene().findComponent<engine::LogConsole>(true)) kept->open();
    GameBase::LightImpact();
}

void UICanvas::OnNext() {
    // Raised before LoadLevel, so the load already sees the new level number.
    GameOptions::Level(GameOptions::Level() + 1);
    GameOptions::ForgetWin();
    GameBase::LoadLevel();
    GameBase::LightImpact();
}

// After an endless run: back to the garden day the player was on. The day
// is not advanced, since the player never played the next one.
void UICanvas::OnContinue() {
    GameBase::LoadLevel();
    GameBase::LightImpact();
}

void UICanvas::OnRetry() {
    engine::Engine& engine = engine::Engine::current();
    // Loads the active scene again by name and leaves the stored level alone, so the same level
    // starts over.
    engine.loadScene(engine.activeSceneName());
    GameBase::LightImpact();
}
