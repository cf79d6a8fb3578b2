/*
 * Checks OrvoThread, a dispatcher component that runs queued actions on the engine's thread.
 * Actions may be queued from other threads into separate queues for update, late update and the
 * fixed step, and they run when engine.step reaches that point; routines are called once per frame
 * until they return false. The queues outlive the dispatcher object, whereas routines need a live
 * one. The fixture therefore creates the dispatcher and steps one frame before a test begins.
 */
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CoreFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class OrvoThreadTest : public CoreTest {
protected:
    OrvoThreadTest() {
        // Two empty scenes are enough to show that the dispatcher survives a change of scene.
        engine.registerScene("a", [](engine::Scene&) {});
        engine.registerScene("b", [](engine::Scene&) {});
        engine.loadScene("a");
        OrvoThread::initOrvoThread(false);
        engine.step(kFrame);  // the dispatcher starts
    }
};

TEST_F(OrvoThreadTest, OneDispatcherSurvivesSceneLoads) {
    OrvoThread* first = OrvoThread::instance.get();
    ASSERT_NE(first, nullptr);
    // A second call keeps the existing dispatcher, even with a different argument.
    OrvoThread::initOrvoThread(true);
    EXPECT_EQ(OrvoThread::instance.get(), first);
    // Living in the persistent scene is what keeps the dispatcher alive when "b" replaces "a".
    EXPECT_EQ(&first->object().scene(), &engine.persistentScene());
    EXPECT_EQ(first->object().name(), "MainThreadExecuter");
    engine.loadScene("b");
    engine.step(kFrame);
    EXPECT_EQ(OrvoThread::instance.get(), first);
    EXPECT_EQ(engine.persistentScene().findComponents<OrvoThread>().size(), 1u);
}

TEST_F(OrvoThreadTest, ActionsFromManyThreadsRunOnceEachOnTheMainThread) {
    constexpr int kThreads = 4, kEach = 250;
    std::vector<std::vector<int>> ran(kThreads);
    bool allOnMain = true;
    const auto mainThread = std::this_thread::get_id();
    {
        // The threads join when this vector goes out of scope, so the 1000 actions are queued
        // before the first check. The vectors and the flag they refer to are declared outside and
        // live until the actions have run.
        std::vector<std::jthread> producers;
        for (int t = 0; t < kThreads; ++t) {
            producers.emplace_back([&, t] {
                // t and i are captured by value because the action runs after the loop and its
                // thread have ended.
                for (int i = 0; i < kEach; ++i) OrvoThread::executeInUpdate([&, t, i] {
                    allOnMain &= std::this_thread::get_id() == mainThread;
                    ran[t].push_back(i);
                });
            });
        }
    }
    for (const auto& r : ran) EXPECT_TRUE(r.empty()) << "nothing runs before the next update";
    engine.step(kFrame);
    EXPECT_TRUE(allOnMain);
    for (const auto& r : ran) {
        ASSERT_EQ(r.size(), std::size_t(kEach));
        // Order is promised only within one producer; how the four mix is left open.
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(r[i], i) << "each thread's actions keep their order";
    }
    engine.step(kFrame);
    EXPECT_EQ(ran[0].size(), std::size_t(kEach)) << "each action runs once";
}

// An update works through the actions present when it begins. One that queues itself again
// therefore runs once a frame and cannot hold up the current one.
TEST_F(OrvoThreadTest, ActionsQueuedByActionsWaitForTheNextCycle) {
    std::vector<std::string> order;
    OrvoThread::executeInUpdate([&] {
        order.push_back("outer");
        OrvoThread::executeInUpdate([&] { order.push_back("inner"); });
    });
    engine.step(kFrame);
    EXPECT_EQ(order, std::vector<std::string>{"outer"});
    engine.step(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

// The actions are queued in a different order from the one expected, so the frame decides and not
// the order of the calls. The time held goes from about 0.067 s after the first step, below 0.1,
// to about 0.117 s after the second, which lets the fixed queue run.
TEST_F(OrvoThreadTest, EachQueueRunsAtItsOwnPointOfTheFrame) {
    engine.time().fixedDeltaTime = 0.1f;  // the fixture's first frame already holds 1/60 s of it
    std::vector<std::string> order;
    OrvoThread::executeInLateUpdate([&] { order.push_back("late"); });
    OrvoThread::executeInUpdate([&] { order.push_back("update"); });
    OrvoThread::executeInFixedUpdate([&] { order.push_back("fixed"); });
    engine.step(0.05f);  // not yet a whole physics step
    EXPECT_EQ(order, (std::vector<std::string>{"update", "late"}));
    engine.step(0.05f);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "late", "fixed"}));
}

// An empty function is refused when it is queued, where the caller can still be found, and not
// when it would be called.
TEST_F(OrvoThreadTest, NullActionsAreRefused) {
    try {
        OrvoThread::executeInUpdate(nullptr);
        FAIL() << "no argument error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "action");
    }
    EXPECT_THROW(OrvoThread::executeInLateUpdate({}), std::invalid_argument);
    EXPECT_THROW(OrvoThread::executeInFixedUpdate({}), std::invalid_argument);
    engine.step(kFrame);  // nothing was queued: nothing to run
}

TEST_F(OrvoThreadTest, QueuedActionsWaitForTheNextDispatcher) {
    OrvoThread::instance->object().destroy();
    // The destruction is complete after this step; only then does the instance read as empty.
    engine.step(kFrame);
    EXPECT_FALSE(OrvoThread::instance);
    int ran = 0;
    OrvoThread::executeInUpdate([&] { ++ran; });
    engine.step(kFrame);
    // The action stays in its queue with nobody to run it, and the next dispatcher picks it up.
    EXPECT_EQ(ran, 0);
    OrvoThread::initOrvoThread(false);
    engine.step(kFrame);
    EXPECT_EQ(ran, 1);
}

TEST_F(OrvoThreadTest, RoutinesStepOncePerFrameUntilDone) {
    int steps = 0;
    // Returns true, true, false: the third call ends the routine. Nothing is called at the time it
    // is added.
    OrvoThread::executeCoroutine([&] { return ++steps < 3; });
    EXPECT_EQ(steps, 0);
    for (int frame = 1; frame <= 5; ++frame) {
        engine.step(kFrame);
        EXPECT_EQ(steps, std::min(frame, 3)) << "frame " << frame;
    }
    EXPECT_EQ(OrvoThread::instance->routineCount(), 0u);
}

// Unlike a queued action, a routine added without a dispatcher is dropped, so the new one has
// nothing to resume.
TEST_F(OrvoThreadTest, RoutinesNeedALiveDispatcher) {
    OrvoThread::instance->object().destroy();
    engine.step(kFrame);
    int steps = 0;
    OrvoThread::executeCoroutine([&] { return ++steps < 3; });
    OrvoThread::initOrvoThread(false);
    engine.step(kFrame);
    engine.step(kFrame);
    EXPECT_EQ(steps, 0);
}

TEST_F(OrvoThreadTest, WhateverAnActionOrRoutineThrowsTheRestGoesOn) {
    std::vector<std::string> ran;
    OrvoThread::executeInUpdate([&] { ran.push_back("first"); });
    // Throwing an int, a string and a double shows that catching std::exception alone would not
    // do.
    OrvoThread::executeInUpdate([] { throw 42; });  // not a std::exception
    OrvoThread::executeInUpdate([] { throw std::runtime_error("broken"); });
    OrvoThread::executeInUpdate([&] { ran.push_back("after"); });
    OrvoThread::executeInLateUpdate([] { throw "a string"; });
    OrvoThread::executeInLateUpdate([&] { ran.push_back("late"); });
    OrvoThread::executeInFixedUpdate([] { throw 1.5; });
    OrvoThread::executeInFixedUpdate([&] { ran.push_back("fixed"); });
    int steps = 0, healthy = 0;
    OrvoThread::executeCoroutine([&]() -> bool {
        if (++steps == 3) throw 7;  // a later step throws, not only the first
        return true;
    });
    OrvoThread::executeCoroutine([&] { return ++healthy < 5; });
    // Six frames give the healthy routine the five calls it needs and one more, in which a
    // finished routine must not be called again.
    for (int i = 0; i < 6; ++i) EXPECT_NO_THROW(engine.step(kFrame));
    // The fixed step comes before update within a frame, so "fixed" is first although it was
    // queued last.
    EXPECT_EQ(ran, (std::vector<std::string>{"fixed", "first", "after", "late"}));
    EXPECT_EQ(steps, 3) << "a routine that threw is not resumed again";
    EXPECT_EQ(healthy, 5);
    ASSERT_NE(OrvoThread::instance.get(), nullptr);
    EXPECT_EQ(OrvoThread::instance->routineCount(), 0u);
    int failures = 0;
    for (const auto& line : engine::Log::instance().memory().lines())
        failures += line.level == engine::LogLevel::Error && line.text.find("failed") != std::string::npos;
    // Two throws in update, one each in late update and the fixed step, and one from the routine.
    EXPECT_EQ(failures, 5);
}

}  // namespace
