#include <string>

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

}  // namespace
