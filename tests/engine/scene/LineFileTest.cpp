#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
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

// Makes `file` `size` bytes long without writing them (a sparse file), its
// last bytes a line torn off without a newline.
void SparseWithTornTail(const std::filesystem::path& file, std::uintmax_t size) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string tail = "{\"kind\":\"torn";
    ASSERT_EQ(::ftruncate(fd, off_t(size - tail.size())), 0);
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), off_t(size - tail.size())), ssize_t(tail.size()));
    ::close(fd);
}

// A file past its cap at open (a runaway log, a hand-made outbox of
// gigabytes) is moved to the rotated name without reading a byte of it: the
// start costs nothing for its size, the bytes are kept as they were, and the
// next line starts a fresh file instead of landing on its torn end.
TEST_F(LineFileTest, AFileOverItsCapAtOpenRotatesUnread) {
    struct Case {
        const char* name;
        std::uintmax_t cap;
        std::uintmax_t size;
    };
    const Case cases[] = {
        {"one byte over its cap", 1000, 1001},
        {"no cap, past the search limit", 0, LineFile::kUncappedSearchBytes + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        for (const char* suffix : {"", ".1", ".torn"}) std::filesystem::remove(file.string() + suffix, ec);
        SparseWithTornTail(file, c.size);
        {
            LineFile lines(file, c.cap);
            ASSERT_TRUE(lines.isOpen());
            EXPECT_TRUE(lines.rotatedUnread());
            EXPECT_EQ(lines.size(), 0u);
            EXPECT_EQ(lines.tornBytesMovedAside(), 0u);
            ASSERT_TRUE(lines.append("next"));
        }
        EXPECT_EQ(TempDir::read(file), "next\n");
        EXPECT_EQ(std::filesystem::file_size(file.string() + ".1"), c.size);
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".torn")) << "the big file was read";
    }
    // At its cap exactly it is still searched, and its torn tail moved aside.
    std::filesystem::remove(file.string() + ".1");
    TempDir::write(file, "one\n" + std::string(996, 'x'));
    LineFile atCap(file, 1000);
    EXPECT_FALSE(atCap.rotatedUnread());
    EXPECT_EQ(atCap.tornBytesMovedAside(), 996u);
    EXPECT_EQ(atCap.size(), 4u);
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
