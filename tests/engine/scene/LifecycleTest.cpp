/*
 * Pins down when a component's hooks run: create and enable at once or when a construction scope
 * closes, start before the first update, then the fixed, update and late passes, with destruction
 * at the end of the frame. Components append to a log that take() returns and empties, while
 * only() filters it by hook and leaves it as it is. Many tests therefore run a first frame,
 * discard its entries and compare the next.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using testsupport::EngineTest;
using testsupport::Events;
using testsupport::Recorder;

namespace {

using Lifecycle = EngineTest;

TEST_F(Lifecycle, HooksRunInOrderFromCreationToDestruction) {
    auto& o = object("o");
    record(o, "a");
    EXPECT_EQ(take(), (Events{"a:create", "a:enable"}));  // at once outside a construction scope

    step();  // 1/60 s: no physics step due yet
    EXPECT_EQ(take(), (Events{"a:start", "a:update", "a:late"}));
    step();
    EXPECT_EQ(take(), (Events{"a:fixed", "a:update", "a:late"}));

    // Destroying an object just queues it: it still gets the whole next frame, fixed step
    // included, and is disabled and destroyed at the end. The frame times add up to 0.05 s by
    // then, which holds two fixed steps, one in each of the last two frames.
    o.destroy();
    EXPECT_TRUE(take().empty());
    step();
    EXPECT_EQ(take(), (Events{"a:fixed", "a:update", "a:late", "a:disable", "a:destroy"}));
    steps(3);
    EXPECT_TRUE(take().empty());
}

TEST_F(Lifecycle, ConstructionScopeCreatesWhenItClosesSoFieldsAreSetFirst) {
    {
        engine::Engine::ConstructionScope scope(engine);
        auto& a = record(object("o"), "a");
        // The component is already added here; without the scope its create hook would have run
        // before this assignment and seen the old value.
        a.field = 7;
        auto& b = record(object("p"), "b");
        b.field = 8;
        EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(take(), (Events{"a:create", "a:enable", "b:create", "b:enable"}));
    EXPECT_EQ(engine.scene().findComponents<Recorder>()[0]->createdWithField, 7);
    EXPECT_EQ(engine.scene().findComponents<Recorder>()[1]->createdWithField, 8);
}

TEST_F(Lifecycle, AllUpdatesRunBeforeAnyLateUpdate) {
    record(object("o"), "a");
    record(object("p"), "b");
    step();
    take();
    // 1/60 s plus 0.001 s is about 0.0177 s, still below the 0.02 s step, so no fixed hook gets
    // into the log.
    step(0.001f);
    EXPECT_EQ(take(), (Events{"a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(Lifecycle, StartsOnceBeforeTheFirstUpdateEvenWhenAddedMidFrame) {
    auto& a = record(object("o"), "a");
    take();
    Recorder* late = nullptr;
    a.on["update"] = [&](Recorder&) {
        // b is created and enabled in the middle of the update pass but gets no update or late
        // update in this frame. Its start leads the next frame, ahead of a's update too.
        if (!late) late = &record(object("p"), "b");
    };
    step();
    EXPECT_EQ(take(), (Events{"a:start", "a:update", "b:create", "b:enable", "a:late"}));
    step(0.001f);
    EXPECT_EQ(take(), (Events{"b:start", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(Lifecycle, DisabledComponentStartsOnlyWhenFirstEnabled) {
    Recorder* a;
    {
        engine::Engine::ConstructionScope scope(engine);
        a = &record(object("o"), "a");
        a->setEnabled(false);
    }
    EXPECT_EQ(take(), (Events{"a:create"}));
    steps(3);
    EXPECT_TRUE(take().empty());

    a->setEnabled(true);
    step(0.001f);
    EXPECT_EQ(take(), (Events{"a:enable", "a:start", "a:update", "a:late"}));
    a->setEnabled(false);
    a->setEnabled(true);
    step(0.001f);
    EXPECT_EQ(take(), (Events{"a:disable", "a:enable", "a:update", "a:late"}));
}

TEST_F(Lifecycle, ComponentEnabledByAnotherOnStartStartsBeforeItsFirstUpdate) {
    Recorder* early;
    {
        engine::Engine::ConstructionScope scope(engine);
        early = &record(object("o"), "e");
        early->setEnabled(false);
    }
    // The start pass must pick up components that a start hook enables, or e would reach its
    // update without having started. e was created first, so it also updates before l.
    record(object("p"), "l").on["start"] = [&](Recorder&) { early->setEnabled(true); };
    take();
    step();
    EXPECT_EQ(take(), (Events{"l:start", "e:enable", "e:start", "e:update", "l:update", "e:late", "l:late"}));
}

TEST_F(Lifecycle, ComponentsOfAnInactiveObjectAreCreatedWhenItFirstBecomesActive) {
    auto& o = object("o");
    // With the object inactive, adding a component runs no hook; create is put off until
    // setActive(true), which runs it at once, without waiting for a step.
    o.setActive(false);
    auto& a = record(o, "a");
    steps(3);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(a.isActiveAndEnabled());

    o.setActive(true);
    EXPECT_EQ(take(), (Events{"a:create", "a:enable"}));
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(take(), (Events{"a:disable", "a:enable"}));  // created once only
}

TEST_F(Lifecycle, DeactivationReachesChildrenButLeavesSwitchedOffChildrenAlone) {
    auto& parent = object("parent");
    auto& child = object("child", &parent);
    auto& grandchild = object("grandchild", &child);
    auto& off = object("off", &parent);
    record(parent, "p");
    record(child, "c");
    record(grandchild, "g");
    record(off, "x");
    // This child is inactive on its own account, so switching the parent neither disables it a
    // second time nor enables it again. The other two keep activeSelf and merely follow the
    // parent, parent before child.
    off.setActive(false);
    take();

    parent.setActive(false);
    EXPECT_EQ(take(), (Events{"p:disable", "c:disable", "g:disable"}));
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_TRUE(grandchild.activeSelf());
    steps(2);
    EXPECT_TRUE(take().empty());

    parent.setActive(true);
    EXPECT_EQ(take(), (Events{"p:enable", "c:enable", "g:enable"}));
    EXPECT_FALSE(off.activeInHierarchy());
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    auto& inactive = object("inactive");
    inactive.setActive(false);
    auto& o = object("o");
    record(o, "a");
    take();
    o.transform().setParent(&inactive.transform());
    EXPECT_EQ(take(), (Events{"a:disable"}));
    o.transform().setParent(nullptr);
    EXPECT_EQ(take(), (Events{"a:enable"}));
}

TEST_F(Lifecycle, DestroyedObjectStaysUsableUntilTheEndOfTheFrame) {
    auto& killer = record(object("killer"), "k");
    auto& victim = object("victim");
    record(victim, "v");
    const engine::Handle<engine::Object> handle = victim.handle();
    bool foundDuringFrame = false;
    killer.on["update"] = [&](Recorder&) {
        // The first step is frame 0 and gets the starts over; the kill happens in frame 1. victim
        // was created after killer, so its update comes after destroy() in the same pass and still
        // runs.
        if (engine.time().frameCount != 1) return;
        victim.destroy();
        foundDuringFrame = handle.get() == &victim;
    };
    killer.on["late"] = [&](Recorder&) {
        if (engine.time().frameCount == 1) foundDuringFrame = foundDuringFrame && handle.get() == &victim;
    };
    step();
    take();
    step(0.001f);
    EXPECT_TRUE(foundDuringFrame);
    EXPECT_EQ(take(), (Events{"k:update", "v:update", "k:late", "v:late", "v:disable", "v:destroy"}));
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(engine.scene().findIncludingInactive("victim"), nullptr);
    EXPECT_EQ(engine.scene().objects().size(), 1u);
}

TEST_F(Lifecycle, ChildrenAreDestroyedWithTheirParentDisabledFirst) {
    auto& parent = object("parent");
    auto& child = object("child", &parent);
    record(parent, "p");
    record(child, "c");
    const auto childHandle = child.handle();
    step();
    take();
    // The whole family is disabled before any of it is destroyed, so the parent's destroy hook
    // already finds the child disabled.
    parent.destroy();
    EXPECT_TRUE(child.isDestroying());
    step(0.001f);
    EXPECT_EQ(take(), (Events{"p:update", "c:update", "p:late", "c:late", "p:disable", "c:disable", "p:destroy",
                              "c:destroy"}));
    EXPECT_EQ(childHandle.get(), nullptr);
    EXPECT_TRUE(engine.scene().objects().empty());
}

TEST_F(Lifecycle, DestroyingFromOnDestroyFinishesInTheSameFrame) {
    auto& first = object("first");
    auto& second = object("second");
    auto& a = record(first, "a");
    record(second, "b");
    // second is queued while the destruction of first is under way, so the engine has to keep
    // going until nothing is queued rather than work through a list fixed at the start.
    a.on["destroy"] = [&](Recorder&) { second.destroy(); };
    first.destroy();
    first.destroy();  // twice is harmless
    take();
    step(0.001f);
    EXPECT_EQ(only("destroy"), (Events{"a:destroy", "b:destroy"}));
    EXPECT_TRUE(engine.scene().objects().empty());
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    auto& o = object("o");
    auto& a = record(o, "a");
    record(o, "b");
    const engine::Handle<engine::Component> handle(&a);
    step();
    take();
    // Unlike a destroyed object, whose components keep their hooks for the rest of the frame, a
    // component destroyed alone drops out of the passes at once, while its handle resolves until
    // the frame ends.
    a.destroy();
    EXPECT_EQ(o.getComponent<Recorder>()->name(), "b");  // searches skip it at once
    EXPECT_EQ(handle.get(), &a);
    step(0.001f);
    // No more frame hooks once destroyed; its own end comes with the frame's.
    EXPECT_EQ(take(), (Events{"b:update", "b:late", "a:disable", "a:destroy"}));
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(o.components().size(), 1u);
    step(0.001f);
    EXPECT_EQ(take(), (Events{"b:update", "b:late"}));
}

// Whatever switches a doomed component back on (its own flag, its object's,
// a parent's), the component only ends: no onEnable before its onDestroy.
TEST_F(Lifecycle, AComponentQueuedForDestructionIsNeverEnabledAgain) {
    struct Case {
        const char* name;
        bool destroyObject;                            // else the component alone
        void (*switchOff)(engine::Object&, Recorder&);
        void (*switchOn)(engine::Object&, Recorder&);
    };
    auto offSelf = [](engine::Object&, Recorder& a) { a.setEnabled(false); };
    auto onSelf = [](engine::Object&, Recorder& a) { a.setEnabled(true); };
    auto offObject = [](engine::Object& o, Recorder&) { o.setActive(false); };
    auto onObject = [](engine::Object& o, Recorder&) { o.setActive(true); };
    auto offParent = [](engine::Object& o, Recorder&) { o.transform().parent()->object().setActive(false); };
    auto onParent = [](engine::Object& o, Recorder&) { o.transform().parent()->object().setActive(true); };
    const Case cases[] = {
        {"component destroyed, then enabled", false, offSelf, onSelf},
        {"component destroyed, then its object activated", false, offObject, onObject},
        {"object destroyed, then the component enabled", true, offSelf, onSelf},
        {"object destroyed, then activated", true, offObject, onObject},
        {"object destroyed, then its parent activated", true, offParent, onParent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = object("parent");
        auto& o = object("o", &parent);
        auto& a = record(o, "a");
        step();
        // Switching off beforehand makes the later switch-on a real change of state; the disable
        // it logs is discarded with the rest.
        c.switchOff(o, a);
        take();
        if (c.destroyObject) o.destroy();
        else a.destroy();
        c.switchOn(o, a);
        step();
        EXPECT_EQ(only("enable"), Events{});
        EXPECT_EQ(only("destroy"), Events{"a:destroy"});
        parent.destroy();
        step();
        take();
    }
}

TEST_F(Lifecycle, DestroyWithDelayWaitsForTheGameTime) {
    auto& o = object("o");
    const auto handle = o.handle();
    o.destroy(0.5f);
    // 29 frames of 1/60 s reach about 0.483 s; the thirtieth reaches 0.5 s, and the object goes in
    // that same frame.
    steps(29);
    EXPECT_NE(handle.get(), nullptr);
    step();
    EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(Lifecycle, ComponentsNeverCreatedAreNotDestroyedEither) {
    auto& o = object("o");
    // Inactive before the component is added, the object holds back the create hook, and a destroy
    // hook is owed only where create has run.
    o.setActive(false);
    record(o, "a");
    o.destroy();
    step();
    EXPECT_TRUE(take().empty());
}

TEST(LifecycleTeardown, EngineTeardownDisablesAndDestroysEverything) {
    // Declared outside the block because the engine's destructor runs the last hooks, and they
    // still write here.
    Events events;
    {
        engine::Engine e;
        auto& kept = e.scene().createObject("kept");
        kept.addComponent<Recorder>(events, "k");
        // Objects kept across loads are torn down last, though this one was created first.
        e.keepAcrossLoads(kept);
        e.scene().createObject("o").addComponent<Recorder>(events, "a");
        e.step(0.001f);
        events.clear();
    }
    EXPECT_EQ(events, (Events{"a:disable", "a:destroy", "k:disable", "k:destroy"}));
}

}  // namespace

// Destruction leaves gaps that close once per frame: whatever mix of objects,
// children and single components goes, the survivors keep their creation and
// update order, searches made from onDestroy hooks see no freed object, and
// objects made afterwards come last.
TEST_F(Lifecycle, DestroyingManyKeepsTheOrderOfTheRest) {
    std::vector<engine::Object*> all;
    std::vector<Recorder*> extras;
    // Two recorders per object show whether losing a single component disturbs the update order:
    // x4 and x7 go alone, o2 and o5 go whole, and child goes with o2.
    for (int i = 0; i < 8; ++i) {
        all.push_back(&object("o" + std::to_string(i)));
        record(*all.back(), "r" + std::to_string(i));
        extras.push_back(&record(*all.back(), "x" + std::to_string(i)));
    }
    auto& child = object("child", all[2]);
    record(child, "c");
    step();
    all[0]->destroy();  // a first gap: the slots behind it move up
    step();
    take();
    std::vector<std::string> seenFromHooks;
    // Runs in the middle of the destruction pass. It reads a name from every listed object, so a
    // freed one would be touched here; o4 must still be found, since it loses just x4.
    extras[2]->on["destroy"] = [&](Recorder&) {
        for (const engine::Object* o : engine.scene().objects()) seenFromHooks.push_back(o->name());
        EXPECT_NE(engine.scene().find("o4"), nullptr);
    };
    for (int i : {2, 5}) all[static_cast<std::size_t>(i)]->destroy();
    extras[4]->destroy();
    extras[7]->destroy();
    step();
    take();
    // The step before still updated the doomed objects, so the order of the survivors is read from
    // this one.
    step();
    EXPECT_EQ(only("update"), (Events{"r1:update", "x1:update", "r3:update", "x3:update", "r4:update", "r6:update",
                                      "x6:update", "r7:update"}));
    std::vector<std::string> names;
    for (const engine::Object* o : engine.scene().objects()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"o1", "o3", "o4", "o6", "o7"}));
    for (const std::string& name : seenFromHooks) EXPECT_FALSE(name.empty());
    EXPECT_EQ(engine.scene().find("child"), nullptr);

    auto& late = object("late");
    record(late, "l");
    take();
    step();
    EXPECT_EQ(only("update").back(), "l:update");
    EXPECT_EQ(engine.scene().objects().back(), &late);
}
