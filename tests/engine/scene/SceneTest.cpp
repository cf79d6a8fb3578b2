/*
 * Exercises scene loading, objects that outlive a load, template instantiation and the searches
 * for objects and components. Recorder components append "name:hook" entries to a shared event
 * list; take() hands over what has gathered so far, and tests call it to drop set-up noise before
 * the part they check. step() runs a frame, and much of what is tested is whether a change shows
 * at once or at the end of that frame. The expected lists therefore pin the order of hooks across
 * objects, scenes and frames.
 */
#include <gtest/gtest.h>

#include "engine/scene/Resources.h"
#include "support/EngineFixture.h"

using testsupport::EngineTest;
using testsupport::Events;
using testsupport::Recorder;

namespace {

// Registers two small scenes, each building one object with a recorder, so a load shows up in the
// event list under the scene's name.
class Scenes : public EngineTest {
protected:
    Scenes() {
        for (const char* name : {"menu", "crop"}) {
            // The builder runs later, at load time, so it captures the name by value; the pointer
            // refers to a string literal and stays valid after the loop.
            engine.registerScene(name, [this, name](engine::Scene& s) {
                s.createObject(std::string(name) + "-object").addComponent<Recorder>(events, name);
            });
        }
    }
};

TEST_F(Scenes, FirstLoadIsImmediateLaterLoadsWaitForTheFrameEnd) {
    EXPECT_TRUE(engine.hasScene("menu"));
    EXPECT_FALSE(engine.hasScene("nope"));
    // No frame is running and no scene is loaded yet, so the scene is built inside this call;
    // create and enable are recorded before any step.
    engine.loadScene("menu");
    EXPECT_EQ(engine.activeSceneName(), "menu");
    EXPECT_EQ(take(), (Events{"menu:create", "menu:enable"}));
    // Lets the start hook run and drops its events, so the next step shows a plain frame of update
    // and late.
    step();
    take();

    engine.loadScene("crop");
    EXPECT_EQ(engine.activeSceneName(), "menu");
    step(0.001f);
    // The old scene finishes its whole frame before it is torn down, and the new one is built
    // after that. Its start hook waits for the next frame, as the last check shows.
    EXPECT_EQ(take(), (Events{"menu:update", "menu:late", "menu:disable", "menu:destroy", "crop:create",
                              "crop:enable"}));
    EXPECT_EQ(engine.activeSceneName(), "crop");
    EXPECT_EQ(engine.scene().find("menu-object"), nullptr);
    ASSERT_NE(engine.scene().find("crop-object"), nullptr);
    step(0.001f);
    EXPECT_EQ(take(), (Events{"crop:start", "crop:update", "crop:late"}));
}

TEST_F(Scenes, ReloadingTheSameSceneBuildsItAfresh) {
    engine.loadScene("menu");
    // A handle is kept instead of a pointer because the object is destroyed by the reload; the
    // handle then reads null, where a pointer would dangle.
    const auto before = engine.scene().find("menu-object")->handle();
    engine.loadScene("menu");
    step();
    EXPECT_EQ(before.get(), nullptr);
    EXPECT_NE(engine.scene().find("menu-object"), nullptr);
}

TEST_F(Scenes, KeptObjectsSurviveLoadsAndKeepUpdating) {
    engine.loadScene("menu");
    auto& kept = object("kept");
    auto& child = object("child", &kept);
    record(kept, "k");
    // Moves the whole subtree: the child changes scene along with its parent, without a call of
    // its own.
    engine.keepAcrossLoads(kept);
    EXPECT_EQ(&kept.scene(), &engine.persistentScene());
    EXPECT_EQ(&child.scene(), &engine.persistentScene());
    engine.keepAcrossLoads(child);  // not a root: refused
    EXPECT_TRUE(engine::Log::instance().memory().contains(
        "only root objects can survive scene loads: \"child\" has a parent"));

    engine.loadScene("crop");
    // This step ends with the switch to the new scene. Its events are dropped, so the following
    // frame can be checked alone.
    step();
    take();
    step(0.001f);
    // In each phase the persistent scene comes before the loaded one. The kept recorder has no
    // start entry here because it started in the earlier frame.
    EXPECT_EQ(take(), (Events{"crop:start", "k:update", "crop:update", "k:late", "crop:late"}));
    EXPECT_EQ(kept.handle().get(), &kept);
    EXPECT_EQ(child.transform().parent(), &kept.transform());
}

TEST_F(Scenes, KeepingObjectsFromInsideAHookSkipsNobody) {
    auto& a = record(object("a"), "a");
    record(object("b"), "b");
    auto& c = object("c");
    record(c, "c");
    take();
    // Moving objects between scenes changes the lists that the frame is walking at that moment. An
    // object must neither lose its start nor get it twice.
    a.on["start"] = [&](Recorder& self) {
        engine.keepAcrossLoads(self.object());  // itself, while its scene is being walked
        engine.keepAcrossLoads(c);              // and one the walk has not reached yet
    };
    step();
    // All three still start in creation order. By the update phase a and c belong to the
    // persistent scene, which runs first, so b comes last from then on.
    EXPECT_EQ(take(), (Events{"a:start", "b:start", "c:start", "a:update", "c:update", "b:update", "a:late", "c:late",
                              "b:late"}));
}

TEST_F(Scenes, KeptObjectMayLoadTheFirstSceneFromItsStart) {
    auto& boot = object("boot");
    // Although this is the first scene, the load is asked for in the middle of a frame, so it
    // waits for the frame end like a later one: boot gets its update and late before menu is
    // created.
    record(boot, "boot").on["start"] = [&](Recorder&) { engine.loadScene("menu"); };
    engine.keepAcrossLoads(boot);
    take();
    step();
    EXPECT_EQ(engine.activeSceneName(), "menu");
    EXPECT_EQ(take(), (Events{"boot:start", "boot:update", "boot:late", "menu:create", "menu:enable"}));
}

TEST_F(Scenes, StartupHookRunsOnceAfterCreationAndBeforeStarts) {
    // Set before the load, but run in the first frame: after create and enable, ahead of the first
    // start. The second load below must not run it again.
    engine.setStartupHook([&] { events.push_back("hook"); });
    engine.loadScene("menu");
    step();
    engine.loadScene("crop");
    steps(2);
    const Events all = take();
    // Guards the iterator range below, which takes the first four events and would run past the
    // end of a shorter list.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ((Events{all.begin(), all.begin() + 4}), (Events{"menu:create", "menu:enable", "hook", "menu:start"}));
    EXPECT_EQ(std::count(all.begin(), all.end(), "hook"), 1);
}

TEST_F(Scenes, UnknownSceneLogsAnErrorAndChangesNothing) {
    engine.loadScene("menu");
    engine.loadScene("nowhere");
    step();
    EXPECT_EQ(engine.activeSceneName(), "menu");
    EXPECT_NE(engine.scene().find("menu-object"), nullptr);
    EXPECT_TRUE(engine::Log::instance().memory().contains("scene \"nowhere\" is not registered; staying in \"menu\""));
    // Looks at the newest line, so nothing else may be logged after the error in that step.
    EXPECT_EQ(engine::Log::instance().memory().lines().back().level, engine::LogLevel::Error);
}

TEST_F(Scenes, InstantiateSetsPlacementBeforeCreation) {
    // The template is a function that builds the object in the given scene and returns it;
    // instantiate runs it and then the caller's placement.
    engine.resources().addTemplate("Crop/Field", [this](engine::Scene& s) -> engine::Object& {
        auto& o = s.createObject("field");
        auto& r = o.addComponent<Recorder>(events, "field");
        // Reads the position inside the create hook, so the value tells whether placement had
        // happened by then.
        r.on["create"] = [](Recorder& self) { self.createdWithField = int(self.transform().position().x); };
        return o;
    });
    auto tmpl = engine.resources().load<engine::ObjectTemplate>("Crop/Field");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(engine.resources().load<engine::ObjectTemplate>("Crop/None"), nullptr);
    // One successful load and one of an unknown path: the miss counts too.
    EXPECT_EQ(engine.resources().loadCount(), 2);

    // The callback sets x to 4 before the create hook runs, so the recorder stores 4. With hooks
    // running first it would have stored the default position.
    auto& o = engine::instantiate(*tmpl, [](engine::Object& o) { o.transform().setPosition({4, 0, 0}); });
    EXPECT_EQ(o.getComponent<Recorder>()->createdWithField, 4);
    EXPECT_EQ(take(), (Events{"field:create", "field:enable"}));
}

// ---------------------------------------------------------------- search

class Marker : public engine::Component {};

class Search : public EngineTest {
protected:
    // root (a) -> child (b) -> grandchild (c), root -> hidden (inactive, d); other (e)
    Search() {
        root = &object("root");
        child = &object("child", root);
        grandchild = &object("grandchild", child);
        hidden = &object("hidden", root);
        other = &object("other");
        // The first element is spelled as std::pair so that the list's type can be deduced; the
        // remaining braces then convert to it.
        for (auto [o, name] : {std::pair{root, "a"}, {child, "b"}, {grandchild, "c"}, {hidden, "d"}, {other, "e"}})
            record(*o, name);
        grandchild->addComponent<Marker>();
        hidden->addComponent<Marker>();
        // Done last, so the recorder and the marker were added while the object was still active.
        hidden->setActive(false);
    }
    static std::vector<std::string> names(const std::vector<Recorder*>& found) {
        std::vector<std::string> out;
        for (auto* r : found) out.push_back(r->name());
        return out;
    }

    // Plain pointers to objects living in the engine's scene; the fixture does not own or free
    // them.
    engine::Object *root, *child, *grandchild, *hidden, *other;
};

TEST_F(Search, OnTheObject) {
    EXPECT_EQ(root->getComponent<Recorder>()->name(), "a");
    EXPECT_EQ(root->getComponent<Marker>(), nullptr);
    record(*root, "a2");
    EXPECT_EQ(names(root->getComponents<Recorder>()), (std::vector<std::string>{"a", "a2"}));
    EXPECT_NE(grandchild->getComponent<engine::Component>(), nullptr);  // base type matches too
}

// Answers are remembered per type; every change to the components shows at once.
TEST_F(Search, OnTheObjectFollowsAddsAndDestructions) {
    // Asking before anything is added makes "none" the remembered answer, which the next add must
    // replace.
    EXPECT_EQ(root->getComponent<Marker>(), nullptr);
    Marker& first = root->addComponent<Marker>();
    EXPECT_EQ(root->getComponent<Marker>(), &first);
    EXPECT_EQ(root->getComponentInChildren<Marker>(), &first);
    Marker& second = root->addComponent<Marker>();
    first.destroy();
    EXPECT_EQ(root->getComponent<Marker>(), &second);  // the marked one is skipped before the frame ends
    step();
    EXPECT_EQ(root->getComponent<Marker>(), &second);
    // After this the remembered marker is gone with no other to take its place, so the answer has
    // to return to null instead of pointing at a removed component.
    second.destroy();
    step();
    EXPECT_EQ(root->getComponent<Marker>(), nullptr);
    EXPECT_EQ(root->getComponent<Recorder>()->name(), "a");
}

TEST_F(Search, InChildrenDepthFirstActiveOnlyOrIncludingInactive) {
    EXPECT_EQ(names(root->getComponentsInChildren<Recorder>()), (std::vector<std::string>{"a", "b", "c"}));
    // The subtree of child is walked to its end before the next sibling, so c comes ahead of d.
    EXPECT_EQ(names(root->getComponentsInChildren<Recorder>(true)), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(root->getComponentInChildren<Marker>(), grandchild->getComponent<Marker>());
    // The activity filter covers the starting object too: hidden has a marker of its own, yet the
    // default search does not find it.
    EXPECT_EQ(hidden->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(hidden->getComponentInChildren<Marker>(true), hidden->getComponent<Marker>());
    EXPECT_EQ(root->getComponentInChildren<Recorder>()->name(), "a");  // itself first
}

TEST_F(Search, InParentsThisObjectFirst) {
    EXPECT_EQ(grandchild->getComponentInParent<Recorder>()->name(), "c");
    EXPECT_EQ(grandchild->getComponentInParent<Marker>(), grandchild->getComponent<Marker>());
    EXPECT_EQ(child->getComponentInParent<Marker>(), nullptr);
    // No step follows, so the recorder is only marked for destruction. The search must pass over
    // it already and go up to the parent's.
    grandchild->getComponent<Recorder>()->destroy();
    EXPECT_EQ(grandchild->getComponentInParent<Recorder>()->name(), "b");
}

TEST_F(Search, InTheSceneInCreationOrder) {
    EXPECT_EQ(engine.scene().findComponent<Marker>(), grandchild->getComponent<Marker>());
    EXPECT_EQ(names(engine.scene().findComponents<Recorder>()), (std::vector<std::string>{"a", "b", "c", "e"}));
    EXPECT_EQ(names(engine.scene().findComponents<Recorder>(true)),
              (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // The object and its components drop out of searches at once. That leaves the marker on
    // hidden, which is inactive and needs the flag to be found.
    grandchild->destroy();
    EXPECT_EQ(engine.scene().findComponent<Marker>(), nullptr);
    EXPECT_EQ(engine.scene().findComponent<Marker>(true), hidden->getComponent<Marker>());
}

TEST_F(Search, ObjectsByName) {
    EXPECT_EQ(engine.scene().find("grandchild"), grandchild);
    EXPECT_EQ(engine.scene().find("hidden"), nullptr);
    EXPECT_EQ(engine.scene().findIncludingInactive("hidden"), hidden);
    EXPECT_EQ(engine.scene().find("nobody"), nullptr);
    // Activity is inherited: grandchild itself is not switched off, but find() stops seeing it
    // once an ancestor is inactive.
    root->setActive(false);
    EXPECT_EQ(engine.scene().find("grandchild"), nullptr);
    EXPECT_EQ(engine.scene().findIncludingInactive("grandchild"), grandchild);
    // Lookup through the transform ignores activity, unlike find(): both root and hidden are
    // inactive here.
    EXPECT_EQ(root->transform().findChild("hidden"), &hidden->transform());
    EXPECT_EQ(root->transform().findChild("grandchild"), nullptr);  // direct children only
    // An inactive root is still listed.
    EXPECT_EQ(engine.scene().roots(), (std::vector<engine::Object*>{root, other}));
}

}  // namespace
