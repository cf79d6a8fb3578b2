/*
 * Covers the path of a log line: colour markup turned into terminal escapes, the same text kept
 * raw in a file, the newest lines held in a bounded ring, and the shared log passing lines to its
 * memory and to added sinks. The log is one instance for the whole process, so the last test
 * clears its memory first and takes its own sink off again. File checks read back what the sink
 * wrote in the test's temporary directory.
 */
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Log.h"

namespace {

TEST(Log, ColourMarkupBecomesTerminalColoursAndOtherTextStays) {
    struct Case {
        const char* text;
        const char* ansi;
    };
    // Hex pairs become decimal channels: FF A1 00 gives 255;161;0. The short form doubles its
    // digits, so 0f0 gives 0;255;0, and the fourth pair of an eight-digit colour is dropped.
    const Case cases[] = {
        {"<color=#FFA100>[settings]</color> Level: 3", "\033[38;2;255;161;0m[settings]\033[0m Level: 3"},
        {"<color=#0f0>a</color>", "\033[38;2;0;255;0ma\033[0m"},
        {"<color=#11223344>a</color>", "\033[38;2;17;34;51ma\033[0m"},
        {"<color=red>a<color=\"blue\">b</color>c</color>d",
         "\033[38;2;255;0;0ma\033[38;2;0;0;255mb\033[38;2;255;0;0mc\033[0md"},  // the outer colour comes back
        {"<color=#FFA100>open to the end", "\033[38;2;255;161;0mopen to the end\033[0m"},
        {"plain, 3 < 4 and </color> alone", "plain, 3 < 4 and </color> alone"},
        {"<color=#12>not a colour</color>", "<color=#12>not a colour</color>"},
        {"<color=chartreuse>unknown</color>", "<color=chartreuse>unknown</color>"},
        {"<b>other tags</b>", "<b>other tags</b>"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::StderrSink::toAnsi(c.text), c.ansi) << c.text;
}

TEST(Log, TheFileKeepsTheMarkupVerbatim) {
    const std::string path = ::testing::TempDir() + "harvest_log_markup.txt";
    std::remove(path.c_str());
    {
        // The sink is destroyed at the end of this scope, before the file is opened for reading,
        // so the check does not depend on when the sink flushes.
        engine::FileSink file(path);
        file.write({engine::LogLevel::Info, "<color=#FFA100>[settings]</color> Level: 3"});
    }
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "<color=#FFA100>[settings]</color> Level: 3");
    std::remove(path.c_str());
}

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
    // Lines logged by earlier tests in the process would otherwise upset the count of four below.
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
    // Logged after the removal, so it is the fourth line in memory but must be missing from the
    // file.
    engine::logInfo("after");
    file.reset();

    const auto lines = log.memory().lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[2].level, engine::LogLevel::Error);

    std::ifstream in(path);
    std::vector<std::string> written;
    for (std::string line; std::getline(in, line);) written.push_back(line);
    // In the file, warnings and errors carry their level as a text prefix and info lines have
    // none; in memory the level is a field of the line.
    EXPECT_EQ(written, (std::vector<std::string>{"[game] init:1", "warning: refused", "error: broken"}));
    std::remove(path.c_str());
}

}  // namespace
