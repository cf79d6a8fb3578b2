/*
 * Plays the tower puzzle at three depths: a bare target fed colours directly, the goal dealing and
 * par arithmetic called as plain functions, and the full scene driven by finger or scripted taps.
 * In the scene a tap on a source sends a unit, and its colour counts toward the target only when
 * the unit lands, so the tests step time between tapping and checking. Scripted tests work from a
 * JSON snapshot, which goes stale until it is fetched again. Dealt goals live in static state that
 * outlasts a scene load, and the fixture clears it around each test.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "MiniPuzzleFixture.h"
#include "engine/scene/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minipuzzles/Tower.h"
#include "minipuzzles/Unit.h"
#include "core/GameMode.h"

namespace {

using engine::Color;

// A bare target tower with its display, built as a scene builds one.
struct BareTarget {
    // These are plain pointers to components on scene objects. They own nothing and must not be
    // used once the tower's object has been destroyed.
    Tower* tower = nullptr;
    engine::Image* mask = nullptr;
    engine::Text* progress = nullptr;
    engine::Image* result = nullptr;
};

class TowerTest : public MiniPuzzleTest {
protected:
    // The mask, text and image are made as children of the tower's object and then wired to it by
    // hand, all inside one construction scope. The caller steps the engine only after this
    // returns.
    BareTarget target(const Color& goal) {
        BareTarget t;
        engine::Engine::ConstructionScope scope(engine);
        engine::Object& o = engine.scene().createObject("Target");
        t.mask = &engine.scene().createObject("Mask", &o).addComponent<engine::Image>();
        t.progress = &engine.scene().createObject("Progress", &o).addComponent<engine::Text>();
        t.result = &engine.scene().createObject("Mix", &o).addComponent<engine::Image>();
        t.tower = &o.addComponent<Tower>();
        t.tower->Color = goal;
        t.tower->Mask = t.mask;
        t.tower->Progress = t.progress;
        t.tower->ResultColor = t.result;
        return t;
    }
    std::vector<Tower*> towers() { return engine.scene().findComponents<Tower>(); }
    Tower& named(const std::string& name) {
        for (Tower* t : towers()) {
            if (t->object().name() == name) return *t;
        }
        // A reference cannot stand for a missing tower, so a misspelt name ends the test with an
        // exception that says which one.
        throw std::logic_error("no tower " + name);
    }
    int unitsInFlight() { return int(engine.scene().findComponents<Unit>().size()); }
};

TEST_F(TowerTest, ClosenessShownForMixes) {
    struct Case {
        const char* name;
        Color goal;
        std::vector<Color> received;
        const char* shown;
        float fill;
        Color result;
    };
    // The expected fill fits one minus the RGB distance between mean and goal, divided by the
    // square root of 3, the distance from black to white. Red against magenta differs by 1 in blue
    // alone: 1 - 1/1.73205 = 0.42265, shown as 42%. Alpha stays out of that distance but is still
    // averaged: 0 and 0.5 give 0.25, and the target shows 100% all the same.
    const std::vector<Case> cases = {
        {"nothing yet", {1, 0, 1, 1}, {}, "0%", 0.0f, {0, 0, 0, 0}},
        {"its own goal once", {0.3f, 0.6f, 0.2f, 1}, {{0.3f, 0.6f, 0.2f, 1}}, "100%", 1.0f, {0.3f, 0.6f, 0.2f, 1}},
        {"red into magenta", {1, 0, 1, 1}, {{1, 0, 0, 1}}, "42%", 0.42265f, {1, 0, 0, 1}},
        {"red and blue into purple", {0.5f, 0, 0.5f, 1}, {{1, 0, 0, 1}, {0, 0, 1, 1}}, "100%", 1.0f, {0.5f, 0, 0.5f, 1}},
        {"black into white", {1, 1, 1, 1}, {{0, 0, 0, 1}}, "0%", 0.0f, {0, 0, 0, 1}},
        {"alpha is averaged but ignored", {0.2f, 0.4f, 0.6f, 1}, {{0.2f, 0.4f, 0.6f, 0.0f}, {0.2f, 0.4f, 0.6f, 0.5f}}, "100%", 1.0f,
         {0.2f, 0.4f, 0.6f, 0.25f}},
        {"three units, mean of all", {1, 0.5f, 0, 1}, {{1, 0, 0, 1}, {1, 1, 0, 1}, {1, 0.5f, 0, 1}}, "100%", 1.0f, {1, 0.5f, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareTarget t = target(c.goal);
        for (const Color& color : c.received) t.tower->AddColor(color);
        EXPECT_EQ(t.progress->text(), c.shown);
        EXPECT_NEAR(t.mask->fillAmount(), c.fill, 1e-4f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(t.tower->Result[i], c.result[i], 1e-5f) << i;
        // With nothing received only the tower's own result is checked, not the colour of the
        // image.
        if (!c.received.empty()) {
            EXPECT_EQ(t.result->color(), t.tower->Result);
        }
        t.tower->object().destroy();
        // A step of zero seconds lets the engine run once after the destroy, without moving time
        // on, before the next case builds its tower.
        engine.step(0.0f);
    }
}

// The waits are tuned to the flight time. `tapAt` itself takes two frames, so the gaps between
// launches are a little longer than the `run` calls alone suggest.
TEST_F(TowerTest, UnitsInFlightLandInOrderAndTargetsIgnoreTaps) {
    load("towers");
    Tower& target = named("Target1");
    Tower& red = named("Red1");
    Tower& blue = named("Blue1");
    Tower& white = named("White1");
    EXPECT_FALSE(target.Player);
    EXPECT_EQ(red.Target.get(), &target);

    tapAt(target.transform().position());  // not a source: its selectable is off
    EXPECT_EQ(unitsInFlight(), 0);

    tapAt(red.transform().position());
    run(0.2f);
    tapAt(blue.transform().position());
    run(0.2f);
    tapAt(white.transform().position());
    tapAt(red.transform().position());  // a second unit from the same tower, close behind
    // About half a second has passed since the first tap, so none of the four has arrived yet, and
    // the target's colour list is still empty.
    EXPECT_EQ(unitsInFlight(), 4);
    EXPECT_EQ(state()["towers"]["unitsInFlight"], 4);
    EXPECT_TRUE(target.Colors().empty());

    // This brings the first red unit to about 1 s after its tap, while the blue one is only at
    // about 0.77 s. A change of flight time must keep to that window or these counts fail.
    run(0.5f);  // the first has landed
    ASSERT_EQ(target.Colors().size(), 1u);
    EXPECT_EQ(unitsInFlight(), 3);
    run(1.0f);
    ASSERT_EQ(target.Colors().size(), 4u);
    EXPECT_EQ(unitsInFlight(), 0);
    // Landing order equals tap order, and the second red is kept as an entry of its own, not
    // merged with the first.
    const std::vector<Color> expected = {red.Color, blue.Color, white.Color, red.Color};
    EXPECT_EQ(target.Colors(), expected);
    // The other rows' targets got nothing.
    EXPECT_TRUE(named("Target2").Colors().empty());
    EXPECT_TRUE(named("Target3").Colors().empty());
}

// Recomputes each goal from its recipe, whose numbers are indices into `sources`. For example, a
// recipe of 0 and 2 means red and blue, with the mean (0.5, 0, 0.5).
TEST_F(TowerTest, DealtGoalsAreMixesOfTheSourcesAndDiffer) {
    const std::vector<Color> sources = {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    for (std::uint64_t seed : {1u, 2u, 3u, 17u, 99u}) {
        SCOPED_TRACE(seed);
        engine::Random random(seed);
        const auto goals = TowerGoals::Deal(random, sources, 3);
        ASSERT_EQ(goals.size(), 3u);
        for (const auto& goal : goals) {
            ASSERT_GE(goal.recipe.size(), 2u);
            ASSERT_LE(goal.recipe.size(), 4u);
            Color mix{0.0f};
            for (int i : goal.recipe) mix += sources[std::size_t(i)];
            mix /= float(goal.recipe.size());
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(goal.color[c], mix[c], 1e-6f);
            // `GetPercentage` grows with difference here: equal colours give 0. The bound keeps a
            // goal from being nearly the same as one source, which a single unit would then meet.
            for (const Color& s : sources) EXPECT_GE(Tower::GetPercentage(s, goal.color), 0.05f);
        }
        EXPECT_GE(Tower::GetPercentage(goals[0].color, goals[1].color), 0.05f);
        EXPECT_GE(Tower::GetPercentage(goals[1].color, goals[2].color), 0.05f);
        EXPECT_GE(Tower::GetPercentage(goals[0].color, goals[2].color), 0.05f);
        // The same seed deals the same goals.
        engine::Random again(seed);
        EXPECT_EQ(TowerGoals::Deal(again, sources, 3)[2].color, goals[2].color);
    }
}

// A clash between two goals depends on the draw, so a handful of seeds could miss it. Starting `j`
// at `i + 1` compares each pair once and never a goal with itself.
TEST_F(TowerTest, DealtGoalsAllDifferOverManySeeds) {
    const std::vector<Color> sources = {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
        engine::Random random(seed);
        const auto goals = TowerGoals::Deal(random, sources, 3);
        ASSERT_EQ(goals.size(), 3u);
        for (std::size_t i = 0; i < goals.size(); ++i) {
            for (std::size_t j = i + 1; j < goals.size(); ++j) {
                EXPECT_GE(Tower::GetPercentage(goals[i].color, goals[j].color), 0.05f)
                    << "seed " << seed << ": goals " << i << " and " << j << " look alike";
            }
        }
    }
}

// The towers count as mixed once each shows the solving percentage: exactly
// that percentage is enough, one below it is not.
TEST_F(TowerTest, ATargetShowingExactlyTheSolvingPercentageCountsAsMet) {
    struct Case {
        float grey;  // the mix received by a target whose goal is black
        const char* shown;
        bool solved;
    };
    // Against a black goal an even grey is off by its own value: 0.05 on all three channels is a
    // distance of 0.05 after scaling, shown as 95%. The first two cases therefore sit on either
    // side of the limit.
    const Case cases[] = {{0.05f, "95%", true}, {0.06f, "94%", false}, {0.0f, "100%", true}};
    // The greys above are chosen for a limit of 95; if the constant changes, this stops the test
    // before the cases mislead.
    ASSERT_EQ(TowerGoals::kShownToSolve, 95);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        BareTarget t = target({0, 0, 0, 1});
        TowerGoals* goals = nullptr;
        {
            engine::Engine::ConstructionScope scope(engine);
            goals = &engine.scene().createObject("Goals").addComponent<TowerGoals>();
            goals->Targets.emplace_back(t.tower);
        }
        // The first step runs with an empty target, which must not count as solved. The step after
        // `AddColor` gives the goals component a frame to take in the new percentage.
        engine.step(kFrame);
        EXPECT_FALSE(goals->Solved());
        t.tower->AddColor({c.grey, c.grey, c.grey, 1});
        ASSERT_EQ(t.progress->text(), c.shown);
        engine.step(kFrame);
        EXPECT_EQ(goals->Solved(), c.solved);
        goals->object().destroy();
        t.tower->object().destroy();
        engine.step(0.0f);
    }
}

// Scripted play: taps at the snapshot's screen points, following each goal's
// recipe, until every tower shows 100 %; then Next deals new goals and Reset
// brings back the same ones.
TEST_F(TowerTest, ScriptedPlayMixesEveryGoalThenNextDealsNewOnes) {
    load("towers");
    // The source list is empty because nothing is to be dealt here: the call reads back the goals
    // that loading the scene has already dealt. It must come after `load`.
    const auto goals = TowerGoals::CurrentGoals(engine.random(), {}, 3);
    ASSERT_EQ(goals.size(), 3u);
    // In the order of the recipe indices, so index 2 on the first row becomes "Blue1". Reordering
    // the names would tap the wrong towers.
    const char* const kNames[] = {"Red", "Yellow", "Blue", "White", "Black"};

    nlohmann::json s = state();
    EXPECT_EQ(s["scene"], "towers");
    ASSERT_EQ(s["towers"]["towers"].size(), 18u);
    // Captures `s` by reference, so after `s = state()` the same lambda searches the new snapshot.
    // It returns a copy of the entry.
    auto entry = [&](const std::string& name) {
        for (const auto& t : s["towers"]["towers"]) {
            if (t["name"] == name) return t;
        }
        // A fatal assert cannot be used in a lambda that returns a value, so the failure is
        // recorded and a null entry handed back.
        ADD_FAILURE() << name;
        return nlohmann::json();
    };
    EXPECT_EQ(entry("Target1")["progress"], "0%");
    EXPECT_EQ(entry("Target1")["player"], false);
    EXPECT_EQ(entry("Red2")["color"], nlohmann::json::array({1.0, 0.0, 0.0, 1.0}));
    EXPECT_FALSE(command("press Next")["ok"].get<bool>());  // not before the goals are met

    // The taps use the screen points of the snapshot taken before the loop. That works because the
    // towers stay where they are while units fly.
    for (int row = 0; row < 3; ++row) {
        for (int source : goals[std::size_t(row)].recipe) {
            scriptedTap(entry(std::string(kNames[source]) + std::to_string(row + 1)));
        }
    }
    EXPECT_GT(state()["towers"]["unitsInFlight"].get<int>(), 0);
    // Longer than one flight, so even the unit tapped last has landed when the next snapshot is
    // taken.
    command("step 1.2");
    s = state();
    EXPECT_EQ(s["towers"]["unitsInFlight"], 0);
    for (int row = 0; row < 3; ++row) {
        const auto t = entry("Target" + std::to_string(row + 1));
        EXPECT_EQ(t["progress"], "100%") << row;
        EXPECT_EQ(t["result"], t["color"]) << row;
    }
    EXPECT_TRUE(s["towers"]["solved"].get<bool>());
    EXPECT_TRUE(std::find(s["canvas"]["shown"].begin(), s["canvas"]["shown"].end(), "Amazing") != s["canvas"]["shown"].end());
    EXPECT_EQ(s["end"]["ended"], false);  // the praise first, then the end panel
    command("step 1.6");
    s = state();
    // Each recipe entry was tapped once, so the sum of the recipe lengths is the number of moves
    // the end panel must show.
    std::size_t units = 0;
    for (const auto& goal : goals) units += goal.recipe.size();
    EXPECT_EQ(s["end"]["ended"], true);
    EXPECT_EQ(s["end"]["won"], true);
    EXPECT_EQ(s["end"]["moves"], units);
    EXPECT_EQ(s["end"]["moves"], s["towers"]["moves"]);
    EXPECT_LE(s["end"]["par"].get<int>(), int(units));  // a recipe is one way, the par the fewest
    EXPECT_EQ(s["end"]["stars"], TowerGoals::StarsFor(int(units), s["end"]["par"].get<int>()));

    ASSERT_TRUE(command("press Next")["ok"].get<bool>());
    command("step 0.1");
    s = state();
    EXPECT_EQ(s["scene"], "towers");
    EXPECT_FALSE(s["towers"]["solved"].get<bool>());
    // Read before Reset is pressed, so the goals dealt by Next can be compared with those found
    // afterwards.
    const auto next = TowerGoals::CurrentGoals(engine.random(), {}, 3);
    EXPECT_NE(next[0].color, goals[0].color);
    for (const auto& t : s["towers"]["towers"]) {
        if (!t["player"].get<bool>()) {
            EXPECT_EQ(t["progress"], "0%");
        }
    }

    ASSERT_TRUE(command("press Reset")["ok"].get<bool>());
    command("step 0.1");
    EXPECT_EQ(TowerGoals::CurrentGoals(engine.random(), {}, 3)[0].color, next[0].color);
}

}  // namespace

namespace {

// Both puzzles have the way out: the corner button pauses, Home goes to the modes scene.
TEST_F(MiniPuzzleTest, BothPuzzlesPauseAndGoHome) {
    // Home is pressed while the game is paused, so the scene change has to work in that state too.
    // The second pass loads its scene from the modes scene the first one ended in.
    for (const char* scene : {"towers", "lock"}) {
        SCOPED_TRACE(scene);
        load(scene);
        ASSERT_TRUE(command("press Pause")["ok"].get<bool>());
        ASSERT_TRUE(command("press Home")["ok"].get<bool>());
        command("step 0.1");
        EXPECT_EQ(state()["scene"], kModesScene);
    }
}

}  // namespace

namespace {

// Par is the length of the shortest mix that reaches the solving percentage, not of one that hits
// the goal exactly. Grey 0.25 needs four units, one white and three black: with one white and two
// black the mean is 0.333, off by 0.083, which falls short of 95%.
TEST_F(TowerTest, ParIsTheFewestUnitsThatShowTheGoal) {
    const std::vector<engine::Color> sources{{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    const struct {
        engine::Color goal;
        int fewest;
    } cases[] = {
        {{1, 0, 0, 1}, 1},                  // a source itself
        {{1, 0.5f, 0, 1}, 2},               // red and yellow
        {{1, 0.5f, 0, 1}, 2},
        {{0.75f, 0.25f, 0, 1}, 4},          // three red, one yellow: no shorter mix shows 95 %
        {{0.5f, 0.5f, 0.5f, 1}, 2},         // white and black
        {{0.25f, 0.25f, 0.25f, 1}, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TowerGoals::FewestUnits(c.goal, sources), c.fewest) << c.goal.r << " " << c.goal.g << " " << c.goal.b;
    }
    // The result is one more than the four units a dealt recipe may hold, so it cannot be mistaken
    // for a real par.
    EXPECT_EQ(TowerGoals::FewestUnits({1, 0, 0, 1}, {}), 5);  // no sources: beyond any recipe, and no read past the list
    EXPECT_EQ(TowerGoals::StarsFor(7, 7), 3);
    // With a par of 7, three units over still earns two stars and a fourth drops it to one.
    EXPECT_EQ(TowerGoals::StarsFor(10, 7), 2);
    EXPECT_EQ(TowerGoals::StarsFor(11, 7), 1);
}

// Undo takes back the last unit that landed; the tap still counts as a move.
TEST_F(TowerTest, UndoTakesBackTheLastUnitButNotTheTap) {
    // The two units go to different rows, so the progress of each target tells which unit an undo
    // has removed.
    load("towers");
    nlohmann::json s = state();
    auto entry = [&](const std::string& name) {
        for (const auto& t : s["towers"]["towers"]) {
            if (t["name"] == name) return t;
        }
        ADD_FAILURE() << name;
        return nlohmann::json();
    };
    scriptedTap(entry("Red1"));
    // Keeps the launches apart, so the red unit lands first and the blue one is the last to
    // arrive.
    command("step 0.3");
    scriptedTap(entry("Blue2"));
    command("step 1.2");
    s = state();
    EXPECT_EQ(s["towers"]["moves"], 2);
    EXPECT_NE(entry("Target2")["progress"], "0%");
    ASSERT_TRUE(command("press Undo")["ok"].get<bool>());
    command("step 0.1");
    s = state();
    EXPECT_EQ(entry("Target2")["progress"], "0%");  // the blue unit, the last to land, is gone
    EXPECT_NE(entry("Target1")["progress"], "0%");
    EXPECT_EQ(s["towers"]["moves"], 2);
    ASSERT_TRUE(command("press Undo")["ok"].get<bool>());
    // The second undo has already emptied the history. The button must still answer ok, and the
    // move count must stay at 2.
    ASSERT_TRUE(command("press Undo")["ok"].get<bool>());  // nothing left to take back: no harm
    command("step 0.1");
    s = state();
    EXPECT_EQ(entry("Target1")["progress"], "0%");
    EXPECT_EQ(s["towers"]["moves"], 2);
}

}  // namespace

// Each goal's card stands under its tower on screen: none covers any tower, on
// a phone held either way.
TEST_F(TowerTest, NoGoalCardCoversATower) {
    for (const glm::vec2 screen : {glm::vec2(720, 1280), glm::vec2(360, 640), glm::vec2(1280, 720)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        // Set before the load, so that the scene is built and its camera placed for this screen
        // size.
        engine::Screen::setSize(screen);
        load("towers");
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        // Gives the upright screen rectangle around the projected points. The starting values are
        // far outside any screen and the wrong way round, so the first corner replaces both.
        auto onScreen = [&](std::initializer_list<glm::vec3> corners) {
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const glm::vec3& c : corners) {
                const glm::vec2 p(camera->worldToScreen(c));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            return engine::Rect::fromCorners(lo, hi);
        };
        std::vector<engine::Rect> cards, bodies;
        for (Tower* t : towers()) {
            // The tower's box: a unit cylinder scaled by the transform, standing on its centre.
            const glm::vec3 c = t->transform().position(), h = t->transform().localScale() * 0.5f;
            // All eight corners are needed: under a tilted or perspective camera, any of them may
            // be the outermost on screen.
            bodies.push_back(onScreen({c + glm::vec3(-h.x, -h.y, -h.z), c + glm::vec3(h.x, -h.y, -h.z),
                                       c + glm::vec3(-h.x, h.y, -h.z), c + glm::vec3(h.x, h.y, -h.z),
                                       c + glm::vec3(-h.x, -h.y, h.z), c + glm::vec3(h.x, -h.y, h.z),
                                       c + glm::vec3(-h.x, h.y, h.z), c + glm::vec3(h.x, h.y, h.z)}));
            // Each tower adds a body, but only the targets carry a card, which leaves 3 cards to
            // hold against all the towers.
            if (t->Player) continue;
            const engine::Transform* panel = t->transform().findChild("Panel");
            ASSERT_NE(panel, nullptr);
            const auto* card = panel->object().getComponent<engine::RectTransform>();
            const auto corners = card->worldCorners();
            cards.push_back(onScreen({corners[0], corners[1], corners[2], corners[3]}));
        }
        // Without this count a scene with no cards would pass, as the loops below would have
        // nothing to compare.
        ASSERT_EQ(cards.size(), 3u);
        for (const engine::Rect& card : cards) {
            for (const engine::Rect& body : bodies) {
                // Two rectangles are apart when one ends at or before the start of the other on
                // either axis. Touching edges pass: a card from y 100 to 180 is clear of a tower
                // starting at 180.
                const bool apart = card.max().x <= body.min.x || body.max().x <= card.min.x ||
                                   card.max().y <= body.min.y || body.max().y <= card.min.y;
                EXPECT_TRUE(apart) << "a card at y " << card.min.y << ".." << card.max().y << " covers a tower at y "
                                   << body.min.y << ".." << body.max().y;
            }
        }
    }
    // The screen size is shared state. If an assert ends the test early this line is skipped, but
    // the fixture's constructor resets the size as well.
    engine::Screen::reset();
}
