/*
 * Checks that a handle, which goes by an index and a generation, resolves to null once its target
 * is gone, even when a new object takes over the slot. The first tests use a bare tracked type;
 * the last goes through an engine object and its component, which stay reachable after destroy()
 * until the frame ends.
 */
#include <memory>
#include <unordered_set>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using testsupport::EngineTest;

namespace {

struct Thing : engine::Tracked {};

TEST(Handle, ReusedSlotDoesNotReviveAnOldHandle) {
    auto first = std::make_unique<Thing>();
    const engine::Handle<Thing> old(first.get());
    EXPECT_EQ(old.get(), first.get());
    const engine::HandleId oldId = first->handleId();
    first.reset();
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_FALSE(old);

    auto second = std::make_unique<Thing>();
    EXPECT_EQ(second->handleId().index, oldId.index);  // the slot is reused...
    EXPECT_NE(second->handleId().generation, oldId.generation);
    EXPECT_EQ(old.get(), nullptr);  // ...but the old handle stays gone
    EXPECT_FALSE(old == engine::Handle<Thing>(second.get()));
}

TEST(Handle, EmptyHandlesNameNothing) {
    const engine::Handle<Thing> none;
    const engine::Handle<Thing> null(nullptr);
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(null.get(), nullptr);
    EXPECT_TRUE(none == null);
    EXPECT_EQ(engine::Registry::resolve({}), nullptr);

    Thing thing;
    engine::Handle<Thing> h(&thing);
    EXPECT_TRUE(h == &thing);
    h.reset();
    EXPECT_EQ(h.get(), nullptr);
}

TEST(Handle, HashesByIdentity) {
    Thing a, b;
    // The two handles made from a compare equal and hash alike, so three insertions leave two
    // entries.
    std::unordered_set<engine::Handle<Thing>> set{engine::Handle<Thing>(&a), engine::Handle<Thing>(&a),
                                                  engine::Handle<Thing>(&b)};
    EXPECT_EQ(set.size(), 2u);
}

using SceneHandles = EngineTest;

TEST_F(SceneHandles, ObjectAndComponentHandlesReadGoneAfterTheFrame) {
    auto& o = object("o");
    auto& c = o.addComponent<testsupport::Recorder>(events, "a");
    const engine::Handle<engine::Object> objectHandle = o.handle();
    const engine::Handle<testsupport::Recorder> componentHandle(&c);
    o.destroy();
    EXPECT_EQ(objectHandle.get(), &o);
    EXPECT_EQ(componentHandle->name(), "a");
    step();
    EXPECT_EQ(objectHandle.get(), nullptr);
    EXPECT_EQ(componentHandle.get(), nullptr);

    // A new object may take the freed slot, so the old handle is read once more after it exists.
    // From the step on, o and c dangle.
    auto& successor = object("successor");
    EXPECT_EQ(objectHandle.get(), nullptr);
    EXPECT_NE(successor.handle(), objectHandle);
}

}  // namespace
