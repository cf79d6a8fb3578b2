#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Log.h"

namespace {

TEST(Log, RingBufferKeepsTheNewestLines) {
    engine::RingBufferSink ring(2);
    for (const char* text : {"one", "two", "three"}) ring.write({engine::LogLevel::Info, text});
    EXPECT_EQ(ring.texts(), (std::vector<std::string>{"two", "three"}));
    EXPECT_TRUE(ring.contains("three"));
    EXPECT_FALSE(ring.contains("one"));
    ring.clear();
    EXPECT_TRUE(ring.texts().empty());
}

TEST(Log, LinesReachMemoryAndAddedSinksWithTheirLevel) {
    auto& log = engine::Log::instance();
    log.memory().clear();
    const std::string path = ::testing::TempDir() + "harvest_log_test.txt";
    std::remove(path.c_str());
    auto file = std::make_shared<engine::FileSink>(path);
    ASSERT_TRUE(file->isOpen());
    log.addSink(file);
    engine::logInfo("[game] init:1");
    engine::logWarning("refused");
    engine::logError("broken");
    log.removeSink(file);
    engine::logInfo("after");
    file.reset();

    const auto lines = log.memory().lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[2].level, engine::LogLevel::Error);

    std::ifstream in(path);
    std::vector<std::string> written;
    for (std::string line; std::getline(in, line);) written.push_back(line);
    EXPECT_EQ(written, (std::vector<std::string>{"[game] init:1", "warning: refused", "error: broken"}));
    std::remove(path.c_str());
}

}  // namespace
