/*
 * Feeds JSON text and files on disk to the level reader and checks both outcomes: a filled Level,
 * or no Level and a list of faults. Text goes straight to Parse with a file name that appears in
 * the messages, while Load takes a path and must also judge the file itself. Most cases start from
 * one valid level, spoil a copy of it, dump it back to text and look for the resulting fault. The
 * messages are compared word for word or by their start, so rewording a fault in the reader means
 * changing it here too.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "pathpuzzle/PathLevel.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// A valid two-block level; each case breaks one thing in it.
json Good() {
    // Several cases lean on details of this level. The two River connectors of "b" share [0, 0]
    // and so are each other's partner; erasing one leaves the other alone inside the block.
    // OnEndHideBase is left out so that its default can be checked, and "Boat" is the one scenery
    // the end move can name.
    return json::parse(R"({
      "grid": 2,
      "settings": {"AutoMix": true, "OnEndHideConn": false, "PreviewRadius": 6},
      "blocks": [
        {"name": "a", "position": [0, 0, 0], "lines": [{"color": "Yellow", "from": [1, 0], "to": [0, 0]}],
         "connectors": [{"color": "Yellow", "position": [1, 0], "line": 0}]},
        {"name": "b", "position": [2, 0, 0], "base": "sand",
         "lines": [{"color": "Yellow", "from": [-1, 0], "to": [0, 0]}, {"color": "River", "from": [0, 0], "to": [0.5, 0.3]}],
         "connectors": [{"color": "Yellow", "position": [-1, 0], "line": 0},
                        {"color": "River", "position": [0, 0], "line": 1}, {"color": "River", "position": [0, 0], "line": 1}]}
      ],
      "scenery": [{"name": "Boat", "shape": "RoundedBox", "position": [0, 0, -3]}],
      "onEndMove": [{"object": "Boat", "target": [4, 0, 4], "time": 1, "delay": 0.5}]
    })");
}

TEST(PathLevelFile, GoodFileParsesWithItsValues) {
    // The file name doubles as the level's name: "good.json" gives "good", since the text itself
    // holds no name for the level.
    const PathLevel::Result r = PathLevel::Parse(Good().dump(), "good.json");
    // ASSERT rather than EXPECT, because the lines below dereference Level.
    ASSERT_TRUE(r.Level) << (r.Errors.empty() ? "" : r.Errors.front());
    EXPECT_EQ(r.Level->Name, "good");
    EXPECT_FALSE(r.Level->OnEndHideConn);
    EXPECT_TRUE(r.Level->OnEndHideBase);  // default
    EXPECT_FLOAT_EQ(r.Level->PreviewRadius, 6.0f);
    ASSERT_EQ(r.Level->Blocks.size(), 2u);
    EXPECT_EQ(r.Level->Blocks[1].Connectors[1].Color, BlockLineColor::River);
    // An exact comparison works here because 0.5 has an exact binary form.
    EXPECT_EQ(r.Level->EndMoves[0].Delay, 0.5f);
}

// Each case pairs one small change with the full text of the fault it must cause, with indices
// counted from zero. The changes are lambdas without captures, so they fit a plain function
// pointer. "line one past the last" sits right at the limit: block "b" has two lines, 0 and 1, so
// 2 is the first index to be refused.
TEST(PathLevelFile, EveryFaultIsReportedWithFileFieldAndReason) {
    struct Case {
        const char* what;
        void (*apply)(json&);
        const char* message;
    } cases[] = {
        {"colour", [](json& j) { j["blocks"][1]["connectors"][0]["color"] = "Green"; },
         "bad.json: blocks[1].connectors[0].color: \"Green\" is not Yellow, Blue or River"},
        {"overlap", [](json& j) { j["blocks"][1]["position"] = {0, 0, 0}; },
         "bad.json: blocks[1].position: overlaps blocks[0]"},
        {"off-grid block", [](json& j) { j["blocks"][1]["position"] = {3, 0, 0}; },
         "bad.json: blocks[1].position: is off the grid of 2"},
        {"off-grid connector", [](json& j) { j["blocks"][0]["connectors"][0]["position"] = {1, 0.5}; },
         "bad.json: blocks[0].connectors[0].position: is off the grid: connectors sit on whole numbers"},
        {"outside", [](json& j) { j["blocks"][0]["connectors"][0]["position"] = {3, 0}; },
         "bad.json: blocks[0].connectors[0].position: lies outside the block"},
        {"inner without partner", [](json& j) { j["blocks"][1]["connectors"].erase(2); },
         "bad.json: blocks[1].connectors[1].position: is inside the block without exactly one partner there"},
        {"line index", [](json& j) { j["blocks"][0]["connectors"][0]["line"] = 4; },
         "bad.json: blocks[0].connectors[0].line: 4 names no line of this block"},
        {"line one past the last", [](json& j) { j["blocks"][1]["connectors"][1]["line"] = 2; },
         "bad.json: blocks[1].connectors[1].line: 2 names no line of this block"},
        {"negative line", [](json& j) { j["blocks"][0]["connectors"][0]["line"] = -1; },
         "bad.json: blocks[0].connectors[0].line: -1 names no line of this block"},
        {"missing", [](json& j) { j["blocks"][0].erase("position"); }, "bad.json: blocks[0].position: is missing"},
        {"typo", [](json& j) { j["settings"]["AutoMixx"] = true; }, "bad.json: settings.AutoMixx: unknown field"},
        {"type", [](json& j) { j["settings"]["OnEndZoomOut"] = "yes"; },
         "bad.json: settings.OnEndZoomOut: is a string, not true or false"},
        {"duplicate name", [](json& j) { j["blocks"][1]["name"] = "a"; }, "bad.json: blocks[1].name: \"a\" is used twice"},
        {"end move", [](json& j) { j["onEndMove"][0]["object"] = "Ship"; },
         "bad.json: onEndMove[0].object: \"Ship\" names no scenery"},
        {"no blocks", [](json& j) { j["blocks"] = json::array(); }, "bad.json: blocks: is empty"},
        {"huge", [](json& j) { j["settings"]["PreviewRadius"] = 1e300; }, "bad.json: settings.PreviewRadius: is out of range"},
        {"setting outside its range", [](json& j) { j["settings"]["PreviewRadius"] = 1000; },
         "bad.json: settings.PreviewRadius: 1000 is outside [0.5, 100]"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the changes from piling up.
        json j = Good();
        c.apply(j);
        const PathLevel::Result r = PathLevel::Parse(j.dump(), "bad.json");
        EXPECT_FALSE(r.Level) << c.what;
        // The fault may stand anywhere in the list, as one change can upset more than one rule.
        // The message shows just the first fault, which need not be the one looked for.
        EXPECT_NE(std::find(r.Errors.begin(), r.Errors.end(), c.message), r.Errors.end())
            << c.what << ": got " << (r.Errors.empty() ? "nothing" : r.Errors.front());
    }
}

// The three faults lie in a connector, a block and the top level, and the grid even has the wrong
// type. Finding all of them shows that reading goes on after a fault. The count is a lower bound,
// so follow-on faults do not fail the test.
TEST(PathLevelFile, SeveralFaultsAreAllReported) {
    json j = Good();
    j["blocks"][0]["connectors"][0]["color"] = "Green";
    j["blocks"][1]["base"] = "lava";
    j["grid"] = "two";
    const PathLevel::Result r = PathLevel::Parse(j.dump(), "many.json");
    EXPECT_GE(r.Errors.size(), 3u);
}

TEST(PathLevelFile, BrokenTextAndMissingFilesAreErrorsNotCrashes) {
    PathLevel::Result r = PathLevel::Parse("{\"blocks\": [", "cut.json");
    ASSERT_EQ(r.Errors.size(), 1u);
    // rfind with position 0 returns 0 just when the text starts with the prefix. What follows the
    // prefix is left open, so the wording for a syntax error may change.
    EXPECT_EQ(r.Errors[0].rfind("cut.json: ", 0), 0u);
    r = PathLevel::Parse("[1, 2]", "list.json");
    EXPECT_EQ(r.Errors.at(0), "list.json: (top): the file holds an array, not an object");
    // 1e400 is beyond the largest double, about 1.8e308, so the number cannot be held. Only the
    // refusal is checked, not its wording.
    r = PathLevel::Parse(R"({"blocks": [{"name": "a", "position": [0, 0, 1e400]}]})", "big.json");
    EXPECT_FALSE(r.Level);
    r = PathLevel::Load("/nonexistent/none.json");
    // The fault names the file by its last path part, without the directory.
    EXPECT_EQ(r.Errors.at(0).rfind("none.json: cannot be read", 0), 0u);
}

// A level file that is not a plain file, or far larger than any level, is
// refused at once with a fault naming what was wrong (a FIFO used to hang the
// level, /dev/zero to eat 0.7 GB a second); a list past its cap names the cap
// and is not read, so loading stays linear in what is kept.
TEST(PathLevelFile, FilesAndListsPastTheirCapsAreRefusedNamingTheCap) {
    TempDir dir;
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. A reader that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0644), 0);
    // /dev/zero never reaches an end, so a reader that measured the size by reading to the end
    // would not finish. The expected fault is about the kind of file, not its size.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    // One byte past the cap is the smallest size that must be refused.
    TempDir::write(dir / "huge.json", std::string(PathLevel::kMaxFileBytes + 1, ' '));
    json manyBlocks = Good();
    manyBlocks["blocks"] = json::array();
    // The list was emptied first, so counting up to and including the cap gives cap + 1 entries.
    for (std::size_t i = 0; i <= PathLevel::kMaxBlocks; ++i) manyBlocks["blocks"].push_back(Good()["blocks"][0]);
    json manyLines = Good();
    // Good() already holds one line in this block, so adding kMaxPerBlock more makes kMaxPerBlock
    // + 1. The scenery list below is filled in the same way; the connectors are emptied first and
    // so use <= instead.
    for (std::size_t i = 0; i < PathLevel::kMaxPerBlock; ++i)
        manyLines["blocks"][0]["lines"].push_back(manyLines["blocks"][0]["lines"][0]);
    json manyConnectors = Good();
    manyConnectors["blocks"][1]["connectors"] = json::array();
    for (std::size_t i = 0; i <= PathLevel::kMaxPerBlock; ++i)
        manyConnectors["blocks"][1]["connectors"].push_back({{"color", "River"}, {"position", {0, 0}}, {"line", 1}});
    json manyScenery = Good();
    for (std::size_t i = 0; i < PathLevel::kMaxSceneries; ++i) manyScenery["scenery"].push_back(Good()["scenery"][0]);
    TempDir::write(dir / "blocks.json", manyBlocks.dump());
    TempDir::write(dir / "lines.json", manyLines.dump());
    TempDir::write(dir / "connectors.json", manyConnectors.dump());
    TempDir::write(dir / "scenery.json", manyScenery.dump());

    struct Case {
        const char* file;
        std::string fault;  // the whole first fault, or its start
    };
    const std::string cap = std::to_string(PathLevel::kMaxFileBytes);
    const Case cases[] = {
        {"fifo.json", "fifo.json: is not a regular file"},
        {"zero.json", "zero.json: is not a regular file"},
        {"huge.json", "huge.json: holds " + std::to_string(PathLevel::kMaxFileBytes + 1) + " bytes, more than the " + cap +
                          " a level file may"},
        {"blocks.json", "blocks.json: blocks: holds " + std::to_string(PathLevel::kMaxBlocks + 1) +
                            " entries, more than the " + std::to_string(PathLevel::kMaxBlocks) + " a level file may"},
        {"lines.json", "lines.json: blocks[0].lines: holds " + std::to_string(PathLevel::kMaxPerBlock + 1) +
                           " entries, more than the " + std::to_string(PathLevel::kMaxPerBlock) + " a level file may"},
        {"connectors.json", "connectors.json: blocks[1].connectors: holds " + std::to_string(PathLevel::kMaxPerBlock + 1) +
                                " entries, more than the " + std::to_string(PathLevel::kMaxPerBlock)},
        {"scenery.json", "scenery.json: scenery: holds " + std::to_string(PathLevel::kMaxSceneries + 1) + " entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PathLevel::Result r = PathLevel::Load(dir / c.file);
        EXPECT_FALSE(r.Level);
        // Errors[0] on an empty list would be undefined, and ADD_FAILURE does not leave the loop,
        // so the case is skipped by hand and the others still run.
        if (r.Errors.empty()) {
            ADD_FAILURE() << "accepted";
            continue;
        }
        EXPECT_EQ(r.Errors[0].rfind(c.fault, 0), 0u) << r.Errors[0];
        // The copied blocks share one name and one place, so reading them would add faults for the
        // repeats. A short fault list is therefore the sign that the entries were left alone.
        EXPECT_LE(r.Errors.size(), 2u) << "a list past its cap is not read entry by entry";
    }
    // Text handed over already read obeys the same size cap.
    const PathLevel::Result text = PathLevel::Parse(std::string(PathLevel::kMaxFileBytes + 1, ' '), "text.json");
    ASSERT_EQ(text.Errors.size(), 1u);
    EXPECT_NE(text.Errors[0].find("more than the " + cap), std::string::npos) << text.Errors[0];
}

}  // namespace
