/*
 * Runs the colour-mixing round: deals the goals, counts moves, detects the win and handles undo,
 * reset and next. The goals live in a static list outside the scene, so reloading the scene keeps
 * them unless ForgetGoals ran first. onCreate works out the par; after that each update compares
 * the targets' colour counts with _received, which yields _moves and the undo history _order. Once
 * every target shows at least kShownToSolve percent, _solved locks undo and the end panel follows
 * after a delay.
 */
#include "minipuzzles/TowerGoals.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameSnapshot.h"
#include "core/GameSound.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "minipuzzles/MiniPuzzleSnapshot.h"
#include "minipuzzles/Tower.h"
#include "minipuzzles/Unit.h"
#include "ui/SceneRecord.h"
#include "ui/UICanvas.h"
#include "ui/UIEndPanel.h"

namespace {

std::vector<TowerGoals::Goal>& GoalsInPlay() {
    static std::vector<TowerGoals::Goal> goals;
    return goals;
}

// 0.05 of the black-to-white distance is about 22 steps on the 0..255 scale.
bool Alike(const engine::Color& a, const engine::Color& b) { return Tower::GetPercentage(a, b) < 0.05f; }

int ShownPercent(const Tower& tower) { return engine::roundHalfEvenToInt(100.0f * tower.Closeness()); }

}  // namespace

std::vector<TowerGoals::Goal> TowerGoals::Deal(engine::Random& random, const std::vector<engine::Color>& sources,
                                               int count) {
    std::vector<Goal> goals;
    if (sources.size() < 2) return goals;
    const int kinds = static_cast<int>(sources.size());
    // Draws until count goals pass, so the paints must be able to give that many distinct mixes:
    // two paints give at most five (shares of 1/2, 1/3, 2/3, 1/4 and 3/4).
    while (static_cast<int>(goals.size()) < count) {
        Goal goal;
        // The upper bound is exclusive, as the index draw below relies on, so a recipe has 2 to 4
        // units.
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
    // Only the number of goals is compared: a change of paints alone does not cause a new deal.
    if (static_cast<int>(goals.size()) != count) goals = Deal(random, sources, count);
    return goals;
}

void TowerGoals::ForgetGoals() { GoalsInPlay().clear(); }

int TowerGoals::FewestUnits(const engine::Color& goal, const std::vector<engine::Color>& sources, int most) {
    const int kinds = static_cast<int>(sources.size());
    if (kinds == 0) return most + 1;  // nothing to mix with
    // Every multiset of n units, as non-decreasing index lists: at most 70 of four from five.
    std::vector<int> pick;
    for (int n = 1; n <= most; ++n) {
        pick.assign(std::size_t(n), 0);
        while (true) {
            engine::Color sum{0.0f};
            for (int index : pick) sum += sources[std::size_t(index)];
            const float shown = 1.0f - Tower::GetPercentage(goal, sum / float(n));
            // Rounds the same way as ShownPercent, so a mix accepted here also counts as solved on
            // the tower. Sizes are tried in rising order, so the first hit is the fewest.
            if (engine::roundHalfEvenToInt(100.0f * shown) >= kShownToSolve) return n;
            // Steps to the next list: raise the last index that can still grow and set all after
            // it to the same value. With three paints, {0, 2} becomes {1, 1}; when all indices are
            // at the last paint, this size is done.
            int i = n - 1;
            while (i >= 0 && pick[std::size_t(i)] == kinds - 1) --i;
            if (i < 0) break;
            const int next = pick[std::size_t(i)] + 1;
            for (int j = i; j < n; ++j) pick[std::size_t(j)] = next;
        }
    }
    return most + 1;
}

int TowerGoals::StarsFor(int moves, int par) {
    // With a par of 7, 7 moves give three stars, 8 to 10 give two and 11 give one.
    if (moves <= par) return 3;
    if (moves <= par + 3) return 2;
    return 1;
}

void TowerGoals::onCreate() {
    if (engine::Button* next = Next.get()) {
        _onNext = next->clicked.subscribe([this] { OnNext(); });
        next->object().setActive(false);
    }
    if (engine::Button* reset = Reset.get()) _onReset = reset->clicked.subscribe([this] { OnReset(); });
    if (engine::Button* undo = Undo.get()) _onUndo = undo->clicked.subscribe([this] { OnUndo(); });
    std::vector<engine::Color> sources;
    for (const auto& h : Sources) {
        if (const Tower* t = h.get(); t && std::none_of(sources.begin(), sources.end(), [t](const engine::Color& c) {
                return c == t->Color;
            })) {
            sources.push_back(t->Color);
        }
    }
    for (const auto& h : Targets) {
        if (const Tower* t = h.get()) _par += FewestUnits(t->Color, sources);
    }
    _received.assign(Targets.size(), 0);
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
        s["towers"] = {{"towers", towers}, {"unitsInFlight", flying}, {"solved", _solved}, {"moves", _moves}, {"par", _par}};
    });
}

bool TowerGoals::AllShown() const {
    // all_of is true for an empty list, which would make a scene without targets solved at once.
    if (Targets.empty()) return false;
    return std::all_of(Targets.begin(), Targets.end(), [](const engine::Handle<Tower>& h) {
        const Tower* t = h.get();
        return t && ShownPercent(*t) >= kShownToSolve;
    });
}

void TowerGoals::onStart() {
    // Every component of the scene exists by now, the end panel too.
    if (UIEndPanel* end = UIEndPanel::Current()) _onEndNext = end->NextPressed.subscribe([this] { OnNext(); });
}

void TowerGoals::CountLandings() {
    for (std::size_t i = 0; i < Targets.size() && i < _received.size(); ++i) {
        const Tower* t = Targets[i].get();
        const std::size_t now = t ? t->Colors().size() : 0;
        // Each landing is one tap's unit; an undo shrinks the count without giving the tap back.
        for (std::size_t k = _received[i]; k < now; ++k) {
            ++_moves;
            // Landings on several targets found in one pass are ordered by target index, not by
            // time.
            _order.push_back(int(i));
        }
        _received[i] = now;
    }
}

void TowerGoals::onUpdate() {
    // Runs before the _solved check, so units landing after the win still add to the moves.
    CountLandings();
    if (_solved || !AllShown()) return;
    _solved = true;
    engine::logInfo("[towers] solved");
    if (UICanvas* canvas = UICanvas::_instance.get()) canvas->ShowAmazing();
    if (engine::Button* next = Next.get()) next->object().setActive(true);
    if (engine::Button* undo = Undo.get()) undo->setInteractable(false);
    // The delay is longer than a flight (1.2 against 1.0 seconds), so units in the air at the win
    // can land before the moves are read.
    invoke("EndPanel", 1.2f, [this] { ShowEnd(); });
}

void TowerGoals::ShowEnd() {
    UIEndPanel* end = UIEndPanel::Current();
    if (!end) return;
    UIEndPanel::Result r;
    r.Won = true;
    r.Moves = _moves;
    r.Par = _par;
    r.Stars = StarsFor(_moves, _par);
    const std::string scene = object().scene().name();
    r.NewBest = SceneRecord::Record(scene, SceneRecord::Measure::Moves, float(std::max(0, _moves - _par)), r.Stars);
    if (const auto best = SceneRecord::Get(scene)) r.Best = SceneRecord::OverParText(best->Value);
    end->Show(r);
}

void TowerGoals::OnUndo() {
    if (_solved) return;
    // Takes in any landing since the last update first; otherwise that unit could be taken back
    // without having been counted as a move.
    CountLandings();
    while (!_order.empty()) {
        const int target = _order.back();
        _order.pop_back();
        Tower* t = Targets[std::size_t(target)].get();
        if (t && t->UndoLast()) {
            // The count must shrink at once, or a landing before the next update would not exceed
            // it and would go uncounted.
            _received[std::size_t(target)] = t->Colors().size();
            GameSound::Play("Undo");
            return;
        }
    }
}

void TowerGoals::OnNext() {
    // The list must be empty before the load, so that building the scene deals anew.
    ForgetGoals();
    engine::Engine::current().loadScene(object().scene().name());
}

// The goals are kept, so the same round starts again.
void TowerGoals::OnReset() { engine::Engine::current().loadScene(object().scene().name()); }
