/*
 * Checks that a new scene object keeps the name it was given.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

TEST(Lifecycle, Placeholder) {
    engine::Engine e;
    auto& o = e.scene().createObject("a");
    EXPECT_EQ(o.name(), "a");
}
