#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/LineFile.h"
#include "engine/scene/Log.h"
#include "support/FileLimits.h"
#include "support/TempDir.h"

namespace {

using engine::LineFile;

class LineFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path file = dir / "lines.txt";
};

TEST_F(LineFileTest, ATornLastLineIsMovedAsideBeforeTheFirstAppend) {
    TempDir::write(file, "one\ntwo\n{\"kind\":\"initia");
    {
        LineFile lines(file);
        EXPECT_EQ(lines.tornBytesMovedAside(), 15u);
        ASSERT_TRUE(lines.append("three"));
    }
    EXPECT_EQ(TempDir::read(file), "one\ntwo\nthree\n");
    EXPECT_EQ(TempDir::read(file.string() + ".torn"), "{\"kind\":\"initia\n");

    // A file that is one torn line with no newline at all.
    TempDir::write(file, std::string(10000, 'x'));
    LineFile again(file);
    EXPECT_EQ(again.tornBytesMovedAside(), 10000u);
    EXPECT_EQ(again.size(), 0u);
}

TEST_F(LineFileTest, AShortWriteIsCutBackSoTheNextLineStartsClean) {
    const std::string whole(100, 'a');
    {
        LineFile lines(file);
        ASSERT_TRUE(lines.append(whole));
        FileSizeLimit limit(150);  // the next line fits only in part
        EXPECT_FALSE(lines.append(std::string(100, 'b')));
        EXPECT_EQ(lines.lastError(), EFBIG);
        EXPECT_EQ(TempDir::read(file), whole + "\n");
        EXPECT_TRUE(lines.append("short")) << "a line that fits still goes in";
    }
    LineFile next(file);
    EXPECT_EQ(next.tornBytesMovedAside(), 0u);
    ASSERT_TRUE(next.append("later"));
    bool torn = true;
    EXPECT_EQ(LineFile::readLines(file, &torn), (std::vector<std::string>{whole, "short", "later"}));
    EXPECT_FALSE(torn);
}

TEST_F(LineFileTest, ACappedFileRotatesToOnePreviousFile) {
    LineFile lines(file, 100);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(lines.append("line " + std::to_string(i)));  // 7 or 8 bytes each
    EXPECT_LE(std::filesystem::file_size(file), 100u);
    EXPECT_LE(std::filesystem::file_size(lines.rotatedPath()), 100u);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".2"));
    const auto current = LineFile::readLines(file);
    const auto previous = LineFile::readLines(lines.rotatedPath());
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(previous.empty());
    EXPECT_EQ(current.back(), "line 29");
    // The two files hold the newest lines, in order, without a gap.
    EXPECT_EQ(std::stoi(previous.back().substr(5)) + 1, std::stoi(current.front().substr(5)));
}

TEST_F(LineFileTest, TheLogFileKeepsOneLinePerEntryAndItsCap) {
    const std::string path = (dir / "game.log").string();
    {
        engine::FileSink sink(path, 4096);
        ASSERT_TRUE(sink.isOpen());
        sink.write({engine::LogLevel::Error, "two\nlines\rhere"});
        for (int i = 0; i < 2000; ++i) sink.write({engine::LogLevel::Info, "[gyro] frame " + std::to_string(i)});
    }
    const auto lines = LineFile::readLines(path);
    EXPECT_LE(std::filesystem::file_size(path), 4096u);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 4096u);
    EXPECT_EQ(lines.back(), "[gyro] frame 1999");
    EXPECT_EQ(LineFile::readLines(path + ".1").size() + lines.size() < 2000, true) << "old lines are dropped";

    engine::FileSink fresh((dir / "other.log").string());
    fresh.write({engine::LogLevel::Warning, "a\nb"});
    EXPECT_EQ(TempDir::read(dir / "other.log"), "warning: a b\n");
}

TEST(LogQuote, QuotesAShortPrefixWithControlCharactersEscaped) {
    EXPECT_EQ(engine::logQuote("plain"), "\"plain\"");
    EXPECT_EQ(engine::logQuote("a\"b\\c\nd\x01"), "\"a\\\"b\\\\c\\x0ad\\x01\"");
    EXPECT_EQ(engine::logQuote(std::string(1000, 'z'), 5), "\"zzzzz\"... (1000 bytes)");
}

}  // namespace
