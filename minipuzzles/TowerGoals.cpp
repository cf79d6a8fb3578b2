#include "minipuzzles/TowerGoals.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameSnapshot.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "minipuzzles/MiniPuzzleSnapshot.h"
#include "minipuzzles/Tower.h"
#include "minipuzzles/Unit.h"
#include "ui/UICanvas.h"

namespace {

std::vector<TowerGoals::Goal>& GoalsInPlay() {
    static std::vector<TowerGoals::Goal> goals;
    return goals;
}

bool Alike(const engine::Color& a, const engine::Color& b) { return Tower::GetPercentage(a, b) < 0.05f; }

int ShownPercent(const Tower& tower) { return engine::roundHalfEvenToInt(100.0f * tower.Closeness()); }

}  // namespace

std::vector<TowerGoals::Goal> TowerGoals::Deal(engine::Random& random, const std::vector<engine::Color>& sources,
                                               int count) {
    std::vector<Goal> goals;
    if (sources.size() < 2) return goals;
    const int kinds = static_cast<int>(sources.size());
    while (static_cast<int>(goals.size()) < count) {
        Goal goal;
        const int units = random.range(2, 5);
        for (int i = 0; i < units; ++i) goal.recipe.push_back(random.range(0, kinds));
        engine::Color sum{0.0f};
        for (int index : goal.recipe) sum += sources[static_cast<std::size_t>(index)];
        goal.color = sum / static_cast<float>(units);
        const bool plain = std::any_of(sources.begin(), sources.end(),
                                       [&](const engine::Color& c) { return Alike(c, goal.color); });
        const bool repeated = std::any_of(goals.begin(), goals.end(),
                                          [&](const Goal& g) { return Alike(g.color, goal.color); });
        if (!plain && !repeated) goals.push_back(std::move(goal));
    }
    return goals;
}

const std::vector<TowerGoals::Goal>& TowerGoals::CurrentGoals(engine::Random& random,
                                                              const std::vector<engine::Color>& sources, int count) {
    std::vector<Goal>& goals = GoalsInPlay();
    if (static_cast<int>(goals.size()) != count) goals = Deal(random, sources, count);
    return goals;
}

void TowerGoals::ForgetGoals() { GoalsInPlay().clear(); }

void TowerGoals::onCreate() {
    if (engine::Button* next = Next.get()) {
        _onNext = next->clicked.subscribe([this] { OnNext(); });
        next->object().setActive(false);
    }
    if (engine::Button* reset = Reset.get()) _onReset = reset->clicked.subscribe([this] { OnReset(); });
    _snapshot = GameSnapshot::Sections().subscribe([this](nlohmann::json& s) {
        nlohmann::json towers = nlohmann::json::array();
        auto add = [&](const Tower& t) {
            nlohmann::json entry = MiniPuzzleSnapshot::ScreenPoint(t.transform().position());
            entry["name"] = t.object().name();
            entry["player"] = t.Player;
            entry["color"] = MiniPuzzleSnapshot::Four(t.Color);
            entry["result"] = MiniPuzzleSnapshot::Four(t.Result);
            const engine::Text* progress = t.Progress.get();
            entry["progress"] = progress ? progress->text() : "";
            towers.push_back(std::move(entry));
        };
        for (const auto& h : Targets) {
            if (const Tower* t = h.get()) add(*t);
        }
        for (const auto& h : Sources) {
            if (const Tower* t = h.get()) add(*t);
        }
        const auto units = object().scene().findComponents<Unit>();
        const auto flying = std::count_if(units.begin(), units.end(),
                                          [](const Unit* u) { return !u->object().isDestroying(); });
        s["towers"] = {{"towers", towers}, {"unitsInFlight", flying}, {"solved", _solved}};
    });
}

bool TowerGoals::AllShown() const {
    if (Targets.empty()) return false;
    return std::all_of(Targets.begin(), Targets.end(), [](const engine::Handle<Tower>& h) {
        const Tower* t = h.get();
        return t && ShownPercent(*t) >= kShownToSolve;
    });
}

void TowerGoals::onUpdate() {
    if (_solved || !AllShown()) return;
    _solved = true;
    engine::logInfo("[towers] solved");
    if (UICanvas* canvas = UICanvas::_instance.get()) canvas->ShowAmazing();
    if (engine::Button* next = Next.get()) next->object().setActive(true);
}

void TowerGoals::OnNext() {
    ForgetGoals();
    engine::Engine::current().loadScene(object().scene().name());
}

void TowerGoals::OnReset() { engine::Engine::current().loadScene(object().scene().name()); }
