#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/scene/Log.h"

int main(int argc, char** argv) {
    // Tests read the in-memory log; stderr stays quiet unless asked for.
    engine::Log::instance().setStderrEnabled(std::getenv("HARVEST_TEST_LOG") != nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
