#include <algorithm>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "PlayFixture.h"

namespace {

using testsupport::PlayTest;

class AutomationInputTest : public PlayTest {};

// Whatever arrives on the scripted-play interface, the answer is one line of
// valid JSON, a refusal says why, and a refused command changes nothing.
TEST_F(AutomationInputTest, BadInputIsRefusedWithoutChangingTheGame) {
    boot(0, 3);
    const std::string before = automation->execute("state");
    const std::string cases[] = {
        "",
        "   \t ",
        std::string(1024 * 1024, 'x'),
        "step " + std::string(1024 * 1024, '9'),
        std::string("st\0ep 1", 7),
        std::string("\0", 1),
        "\xff\xfe",
        "step \xff",
        "press \xc3\x28",
        "step nan",
        "step inf",
        "step -inf",
        "step 1e308",
        "step 1e20",
        "step 1e9",
        "step -1",
        "step 600.01",
        "step",
        "step 1x",
        "step 1 2",
        "step 0x10",
        "down",
        "down 10",
        "down nan 10",
        "down 10 inf",
        "down 1e308 1e308",
        "down 10 10 10",
        "move 10 10",
        "up",
        "up 5",
        "press",
        "press NoSuchButton",
        "jump",
        "STEP 1",
        "screenshot",
        "screenshot out.png",
        "stick 2 0",
        "stick 0 2",
        "stick 0 -1.01",
        "stick -1.01 0",
        "stick nan 0",
        "stick 0.5 0.5 0.5",
        "stick",
    };
    for (const std::string& line : cases) {
        SCOPED_TRACE(engine::logQuote(line));
        const std::string answer = automation->execute(line);
        ASSERT_TRUE(nlohmann::json::accept(answer)) << engine::logQuote(answer, 200);
        EXPECT_EQ(answer.find('\n'), std::string::npos);
        EXPECT_LT(answer.size(), 400u) << "a refusal quotes a short prefix of the input";
        const auto json = nlohmann::json::parse(answer);
        EXPECT_EQ(json["ok"], false);
        EXPECT_TRUE(json["error"].is_string());
        EXPECT_EQ(automation->execute("state"), before) << "a refused command changes nothing";
    }
}

TEST_F(AutomationInputTest, CommandsOutOfOrderAreRefusedAndTheFingerStaysConsistent) {
    boot(0, 3);
    EXPECT_EQ(run("up")["ok"], false);
    EXPECT_EQ(run("move 100 100")["ok"], false);
    EXPECT_EQ(run("down 100 100")["ok"], true);
    EXPECT_EQ(run("down 100 100")["ok"], false);
    EXPECT_EQ(run("press Play")["ok"], false) << "no button tap while the finger is down";
    EXPECT_EQ(run("up")["ok"], true);
    EXPECT_EQ(run("up")["ok"], false);
    // Bounded steps still answer with exact frame counts.
    EXPECT_EQ(run("step 0.5")["frames"], 30);
    EXPECT_EQ(run("step 0")["frames"], 0);
}

// A stream that yields `size` bytes of 'x' and then "\nstate\n", made as it
// is read: a reader that held a line whole would hold all of it.
class LongLine : public std::streambuf {
public:
    explicit LongLine(std::size_t size) : left_(size) {}

protected:
    int_type underflow() override {
        if (left_ > 0) {
            const std::size_t n = std::min(left_, chunk_.size());
            chunk_.assign(chunk_.size(), 'x');
            left_ -= n;
            setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
        } else if (!tailDone_) {
            tailDone_ = true;
            chunk_.replace(0, 7, "\nstate\n");
            setg(chunk_.data(), chunk_.data(), chunk_.data() + 7);
        } else {
            return traits_type::eof();
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    std::size_t left_;
    bool tailDone_ = false;
    std::string chunk_ = std::string(4096, 'x');
};

// Command lines are read with a bound: a line over 64 KiB is refused as it
// streams and never held whole (a 300 MB line took 0.9 GB), and the line
// after it is read as usual. Lines up to the bound, embedded NULs and a last
// line without its newline come through as they are.
TEST(AutomationLines, ALineOverTheCapIsRefusedAsItStreams) {
    using Read = Automation::Read;
    const std::size_t cap = Automation::kMaxLineBytes;
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::pair<Read, std::string>> reads;
    };
    const std::string atCap(cap, 'a');
    const Case cases[] = {
        {"short lines and a last one without its newline", "step 1\nstate", {{Read::Line, "step 1"}, {Read::Line, "state"}}},
        {"an empty line", "\nquit\n", {{Read::Line, ""}, {Read::Line, "quit"}}},
        {"a NUL inside", std::string("st\0ep\n", 6), {{Read::Line, std::string("st\0ep", 5)}}},
        {"exactly at the cap", atCap + "\nstate\n", {{Read::Line, atCap}, {Read::Line, "state"}}},
        {"one byte over", atCap + "b\nstate\n", {{Read::TooLong, ""}, {Read::Line, "state"}}},
        {"over and never ended", atCap + "bbbb", {{Read::TooLong, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::string line;
        for (const auto& [read, text] : c.reads) {
            EXPECT_EQ(Automation::readLine(in, line), read);
            EXPECT_TRUE(line == text) << engine::logQuote(line);
        }
        EXPECT_EQ(Automation::readLine(in, line), Read::End);
    }

    // 256 MiB on one line: refused, the buffer never grows past the cap.
    LongLine source(std::size_t(256) << 20);
    std::istream in(&source);
    std::string line;
    EXPECT_EQ(Automation::readLine(in, line), Read::TooLong);
    EXPECT_LE(line.capacity(), 2 * cap);
    EXPECT_EQ(Automation::readLine(in, line), Read::Line);
    EXPECT_EQ(line, "state");
    EXPECT_EQ(Automation::readLine(in, line), Read::End);
    EXPECT_NE(Automation::tooLongAnswer().find("\"ok\":false"), std::string::npos);
}

}  // namespace
