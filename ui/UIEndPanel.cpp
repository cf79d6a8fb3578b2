/*
 * Builds and runs an end-of-game card for a scene, with an optional goal card shown at the start.
 * Add creates the canvases, labels and buttons and stores handles to them; onCreate then hides the
 * panel and connects the buttons, and onStart times the goal card's exit. The mode calls Show once
 * with its Result, which fills the labels and fades the panel in. The same stored result feeds
 * both the figures text and the snapshot section that Write adds.
 */
#include "ui/UIEndPanel.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/GameBase.h"
#include "core/GameMode.h"
#include "core/GameSnapshot.h"
#include "core/GameSound.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/SceneRecord.h"
#include "ui/UIBuilder.h"

engine::Handle<UIEndPanel> UIEndPanel::_instance;

namespace {

// Over the scene's interface, under the pause menu's canvas.
constexpr int kEndCanvasOrder = 8;
// The end panel's canvas is laid out for its card alone, not the whole
// portrait screen: on a landscape phone the card fills the height, and its
// buttons stay large enough to tap.
constexpr glm::vec2 kEndReference{720.0f, 780.0f};

// Centres a 720 x 780 area in the parent, without the landscape shift of UIBuilder::Frame.
// Children are placed from its top-left corner, so {360, 390} is its middle.
engine::Object& CardFrame(UIBuilder& ui, engine::Object& parent) {
    engine::Object& o = ui.scene.createObject("Frame", &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    r.setAnchor({0.5f, 0.5f});
    r.setPivot({0.5f, 0.5f});
    r.setAnchoredPosition({0.0f, 0.0f});
    r.setSizeDelta(kEndReference);
    return o;
}
constexpr float kFade = 0.4f;
// The shared card colour at full alpha, so the scene does not show through behind the figures.
constexpr engine::Color kOpaqueCard{0.98f, 0.96f, 0.9f, 1.0f};
constexpr engine::Color kGold{0.95f, 0.72f, 0.1f, 1.0f};
constexpr engine::Color kGoalCard{0.16f, 0.2f, 0.18f, 0.88f};

engine::CanvasGroup& BuildGoalCard(UIBuilder& ui, engine::Object& root, const std::string& goal, float y, bool beside) {
    engine::CanvasGroup& card = ui.Panel("GoalCard", root);
    // On a landscape screen the card stands under the top cards in the
    // middle, or beside the scene in the left column under the title card.
    constexpr float kLandscapeY = 250.0f;
    constexpr float kLandscapeHalfHeight = 360.0f;  // the focus shows in the middle of the 720 units
    // The focus is chosen so that the card lands at 250 in landscape: for y = 200 it is 310, which
    // Frame puts at 360, and the card 110 above that.
    engine::Object& frame = ui.Frame("Frame", card.object(), y + kLandscapeHalfHeight - kLandscapeY);
    engine::Object& back = ui.Box("Back", frame, {360.0f, y}, {640.0f, 96.0f}, kGoalCard).object();
    back.getComponent<engine::Image>()->setSprite("round");
    engine::Object& arrow = ui.Box("Arrow", frame, {92.0f, y}, {64.0f, 64.0f}, kGold).object();
    arrow.getComponent<engine::Image>()->setSprite("circle");
    engine::Object& sign = ui.Label("ArrowSign", frame, "\u2192", 44.0f, {92.0f, y - 2.0f}, {64.0f, 64.0f}, {1, 1, 1, 1}).object();
    engine::Object& line = ui.Label("Goal", frame, goal, 30.0f, {392.0f, y}, {540.0f, 80.0f}, {1, 1, 1, 1}).object();
    // These places replace the frame's shift in landscape only; portrait keeps the row laid out
    // above. The back then spans x from 21 to 421, with the arrow and the text both inside it.
    if (beside) {
        constexpr glm::vec2 kLeft{0.0f, 0.0f};
        constexpr float kY = 270.0f;
        ui.Side(back, kLeft, {221.0f, kY}, {400.0f, 150.0f});
        ui.Side(arrow, kLeft, {65.0f, kY});
        ui.Side(sign, kLeft, {65.0f, kY - 2.0f});
        ui.Side(line, kLeft, {256.0f, kY}, {300.0f, 130.0f});
    }
    return card;
}

}  // namespace

UIEndPanel& UIEndPanel::Add(engine::Scene& scene, Options options) {
    // onCreate reads handles that are filled further down, after the component has been added, so
    // the whole build happens inside one construction scope.
    engine::Engine::ConstructionScope scope(scene.engine());
    UIBuilder ui{scene};
    engine::Object& root = ui.CanvasRoot("EndCanvas", kEndCanvasOrder);
    root.getComponent<engine::Canvas>()->setReferenceResolution(kEndReference);
    auto& end = root.addComponent<UIEndPanel>();
    end.Settings = options;
    if (!options.Goal.empty()) {
        // A canvas of its own, because the end canvas is scaled to the shorter card reference
        // while GoalY is measured on the full reference screen. Without a goal text GoalCard stays
        // empty, which onStart and Show allow for.
        engine::Object& goalRoot = ui.CanvasRoot("GoalCanvas", kEndCanvasOrder);
        end.GoalCard = &BuildGoalCard(ui, goalRoot, options.Goal, options.GoalY, options.GoalBeside);
    }

    engine::CanvasGroup& panel = ui.Panel("EndPanel", root);
    panel.object().addComponent<engine::Image>().setColor(uicolors::kShade);
    // The shade takes every tap that misses the buttons, so nothing under it is pressed.
    panel.object().addComponent<engine::Button>();
    engine::Object& frame = CardFrame(ui, panel.object());
    ui.Box("Card", frame, {360.0f, 390.0f}, {600.0f, 700.0f}, kOpaqueCard).setSprite("round");
    end.Title = &ui.Label("Title", frame, "", 54.0f, {360.0f, 120.0f}, {560.0f, 70.0f}, uicolors::kInk);
    end.Stars = &ui.Label("Stars", frame, "", 96.0f, {360.0f, 225.0f}, {560.0f, 110.0f}, kGold);
    end.Figures = &ui.Label("Figures", frame, "", 34.0f, {360.0f, 335.0f}, {560.0f, 100.0f}, uicolors::kInk);
    end.BestLine = &ui.Label("Best", frame, "", 30.0f, {360.0f, 420.0f}, {560.0f, 44.0f}, uicolors::kInk);
    // An empty label means the mode has no next step: the button is not built and the other two
    // take over its space.
    const bool next = !options.NextLabel.empty();
    if (next) {
        end.NextButton = &ui.MakeButton("Next", frame, options.NextLabel, {360.0f, 530.0f}, {420.0f, 100.0f},
                                        uicolors::kGreenButton);
    }
    // With Next, Retry and Home share the second row, covering x 150 to 350 and 370 to 570, the
    // same outer edges as Next above them. Without it, Retry moves up to 530 at full width and in
    // green as the main choice, and Home takes 645.
    const float row = next ? 645.0f : 530.0f;
    end.RetryButton = &ui.MakeButton("Retry", frame, "Retry", {next ? 250.0f : 360.0f, row},
                                     {next ? 200.0f : 420.0f, 100.0f}, next ? uicolors::kOrangeButton : uicolors::kGreenButton);
    const glm::vec2 homeAt = next ? glm::vec2(470.0f, row) : glm::vec2(360.0f, row + 115.0f);
    end.HomeButton = &ui.MakeButton("Home", frame, "Home", homeAt, {next ? 200.0f : 420.0f, 100.0f}, uicolors::kGreyButton);
    end.Panel = &panel;
    return end;
}

UIEndPanel* UIEndPanel::Current() { return _instance.get(); }

// True from the moment Show is called, before the panel has faded in; false when the scene has no
// end panel.
bool UIEndPanel::Showing() {
    const UIEndPanel* panel = _instance.get();
    return panel && panel->_ended;
}

void UIEndPanel::onCreate() {
    _instance = this;
    if (engine::CanvasGroup* panel = Panel.get()) panel->object().setActive(false);
    if (engine::Button* b = RetryButton.get()) {
        _onRetry = b->clicked.subscribe([] {
            engine::Engine& engine = engine::Engine::current();
            engine.loadScene(engine.activeSceneName());
            GameBase::LightImpact();
        });
    }
    if (engine::Button* b = NextButton.get()) {
        _onNext = b->clicked.subscribe([this] {
            GameBase::LightImpact();
            engine::Engine& engine = engine::Engine::current();
            // A next scene that is named and exists is loaded directly; otherwise the signal
            // leaves the next step to whoever listens.
            if (!Settings.NextScene.empty() && engine.hasScene(Settings.NextScene)) engine.loadScene(Settings.NextScene);
            else NextPressed.raise();
        });
    }
    if (engine::Button* b = HomeButton.get()) {
        _onHome = b->clicked.subscribe([] {
            engine::Engine& engine = engine::Engine::current();
            // Without the modes scene the button stays on this screen and only gives its impact.
            if (engine.hasScene(kModesScene)) engine.loadScene(kModesScene);
            GameBase::LightImpact();
        });
    }
    // Adds this panel's state whenever a snapshot collects its sections.
    _snapshot = GameSnapshot::Sections().subscribe([this](nlohmann::json& s) { Write(s); });
}

void UIEndPanel::onStart() {
    engine::CanvasGroup* card = GoalCard.get();
    if (!card) return;
    card->setAlpha(1.0f);
    engine::Handle<engine::CanvasGroup> shown(card);
    // The goal card stays whole for kGoalSeconds, then fades and is switched off. The callback
    // holds a handle because the card may be gone by then.
    engine::Engine::current().tweens().fadeTo(*card, 0.0f, kFade).setDelay(kGoalSeconds).onComplete([shown] {
        if (engine::CanvasGroup* c = shown.get()) c->object().setActive(false);
    });
}

void UIEndPanel::onDestroy() {
    // Cleared only if it still names this panel: when a newer one was created before this was
    // destroyed, that one must stay current.
    if (_instance.get() == this) _instance = nullptr;
}

// Builds up to three lines from the result, leaving out time, moves or score when negative.
// Seconds 12.34, Moves 8, Par 6 and Score -1 give "Time 12.3 s" and, on the next line, "Moves 8
// (par 6)". A par or score total of zero or less drops just that addition.
std::string UIEndPanel::FigureText() const {
    const Result& r = _result;
    std::string lines;
    // The break goes before each line but the first, so the text never starts or ends with an
    // empty line.
    auto add = [&lines](const std::string& line) { lines += (lines.empty() ? "" : "\n") + line; };
    if (r.Seconds >= 0.0f) {
        char time[32];
        std::snprintf(time, sizeof time, "Time %.1f s", double(r.Seconds));
        add(time);
    }
    if (r.Moves >= 0) {
        add("Moves " + std::to_string(r.Moves) + (r.Par > 0 ? "   (par " + std::to_string(r.Par) + ")" : ""));
    }
    if (r.Score >= 0) {
        add(r.ScoreName + " " + std::to_string(r.Score) + (r.ScoreOf > 0 ? " / " + std::to_string(r.ScoreOf) : ""));
    }
    return lines;
}

void UIEndPanel::Show(const Result& result) {
    // Only the first result counts; later calls change neither the card nor the snapshot.
    if (_ended) return;
    _ended = true;
    _result = result;
    // Cleared in the stored copy, so the snapshot also reports no stars for a lost game.
    // FigureText reads that copy too, so it must be set before the labels are filled.
    if (!result.Won) _result.Stars = 0;
    if (engine::Text* t = Title.get()) t->setText(result.Won ? Settings.WonTitle : Settings.LostTitle);
    if (engine::Text* t = Stars.get()) t->setText(result.Won ? SceneRecord::StarText(_result.Stars) : "");
    if (engine::Text* t = Figures.get()) t->setText(FigureText());
    if (engine::Text* t = BestLine.get()) {
        // An empty best leaves the line blank, and a lost game never announces a new best even if
        // the flag is set.
        t->setText(result.Best.empty() ? "" : (result.NewBest && result.Won ? "New best: " : "Best: ") + result.Best);
    }
    if (engine::Button* b = NextButton.get()) b->object().setActive(result.Won);
    // The game may end while the goal is still showing; it goes at once instead of waiting for its
    // fade.
    if (engine::CanvasGroup* card = GoalCard.get()) card->object().setActive(false);
    if (engine::CanvasGroup* panel = Panel.get()) {
        panel->setAlpha(0.0f);
        panel->object().setActive(true);
        engine::Engine::current().tweens().fadeTo(*panel, 1.0f, kFade);
    }
    if (Settings.OutcomeSound) GameSound::Play(!result.Won ? "Lose" : result.NewBest ? "NewBest" : "Win");
}

void UIEndPanel::Write(nlohmann::json& s) const {
    nlohmann::json end = {{"ended", _ended}};
    const engine::CanvasGroup* card = GoalCard.get();
    end["goal"] = Settings.Goal;
    end["goalShown"] = card && card->object().activeInHierarchy();
    // Before Show there is no result, so the section then holds only the ended flag and the goal
    // fields.
    if (_ended) {
        const Result& r = _result;
        end["won"] = r.Won;
        end["stars"] = r.Stars;
        end["best"] = r.Best;
        end["newBest"] = r.NewBest;
        // Rounded to tenths, as on the card: 12.34 becomes 12.3. Figures the mode did not give are
        // written as null, so the keys are there after every ended game.
        end["time"] = r.Seconds >= 0.0f ? nlohmann::json(std::round(double(r.Seconds) * 10.0) / 10.0) : nlohmann::json();
        end["moves"] = r.Moves >= 0 ? nlohmann::json(r.Moves) : nlohmann::json();
        end["par"] = r.Par > 0 ? nlohmann::json(r.Par) : nlohmann::json();
        end["score"] = r.Score >= 0 ? nlohmann::json(r.Score) : nlohmann::json();
        const engine::Text* figures = Figures.get();
        end["figures"] = figures ? figures->text() : "";
    }
    s["end"] = end;
}
