/*
 * Checks the parsing of the tower layout, first on its own and then inside a loaded scene. The
 * plain tests hand text to the parser and compare the single fault it reports, word for word, so
 * the wording of the messages is part of what they pin. The fixture-based test instead points the
 * layout's static assets directory at a temporary folder, writes a faulty file there and loads the
 * scene. That order matters, since the file must exist before the load reads it.
 */
#include <string>

#include "MiniPuzzleFixture.h"
#include "minipuzzles/TowerLayout.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

TEST(TowerLayoutFile, TheShippedLayoutValidates) {
    const TowerLayout::Result loaded = TowerLayout::Load(TowerLayout::File());
    // Reported before the assert below, which ends the test: a layout that fails to load still
    // prints each of its faults.
    for (const std::string& e : loaded.Errors) ADD_FAILURE() << e;
    ASSERT_TRUE(loaded.Layout.has_value());
    EXPECT_EQ(loaded.Layout->Targets.size(), 3u);
    EXPECT_EQ(loaded.Layout->Sources.size(), 15u);
}

// A layout of one target and one source, with `target` and `source` in place of them.
std::string LayoutWith(const std::string& target, const std::string& source) {
    // Both strings go between the brackets untouched, so a caller can pass more than one entry by
    // joining objects with commas, as the cases with a second target do.
    return R"({"targets": [)" + target + R"(], "sources": [)" + source + "]}";
}

TEST(TowerLayoutFile, ABadFileNamesTheFileTheFieldAndTheFault) {
    const std::string target = R"({"name": "T", "at": [0, 0, 0]})";
    const std::string source = R"({"name": "S", "at": [1, 0, 0], "color": "Red", "feeds": "T"})";
    struct Case {
        const char* what;
        std::string text;
        // The whole expected message, as file, field path and fault; empty means the text must
        // parse.
        std::string fault;
    };
    // Each faulty text must give one message only. The seven targets show why the count has to
    // stop the entry checks: six of them are `{}`, and their missing names and places would
    // otherwise add faults of their own.
    const Case cases[] = {
        {"the base validates", LayoutWith(target, source), ""},
        {"missing field", LayoutWith(target, R"({"name": "S", "at": [1, 0, 0], "feeds": "T"})"),
         "towers.json: sources[0].color: is missing"},
        {"missing list", R"({"targets": [{"name": "T", "at": [0, 0, 0]}]})", "towers.json: sources: is missing"},
        {"wrong type", LayoutWith(R"({"name": "T", "at": "left"})", source),
         "towers.json: targets[0].at: is not a list of 3 numbers"},
        {"wrong type: a number for a name", LayoutWith(target + R"(, {"name": 7, "at": [0, 0, 2]})", source),
         "towers.json: targets[1].name: is a number, not a string"},
        {"out of range", LayoutWith(target, R"({"name": "S", "at": [30, 0, 0], "color": "Red", "feeds": "T"})"),
         "towers.json: sources[0].at[0]: lies off the table ([-20, 20])"},
        {"unknown paint", LayoutWith(target, R"({"name": "S", "at": [1, 0, 0], "color": "Teal", "feeds": "T"})"),
         "towers.json: sources[0].color: \"Teal\" is not Red, Yellow, Blue, White or Black"},
        {"feeds no target", LayoutWith(target, source + R"(, {"name": "R", "at": [1, 0, 2], "color": "Red", "feeds": "V"})"),
         "towers.json: sources[1].feeds: \"V\" names no target"},
        {"a target nothing feeds", LayoutWith(target + R"(, {"name": "U", "at": [0, 0, 2]})", source),
         "towers.json: sources: feed no tower into target \"U\""},
        {"unknown field", LayoutWith(R"({"name": "T", "at": [0, 0, 0], "goal": "Red"})", source),
         "towers.json: targets[0].goal: unknown field"},
        {"a name used twice", LayoutWith(target, R"({"name": "T", "at": [1, 0, 0], "color": "Red", "feeds": "T"})"),
         "towers.json: sources[0].name: \"T\" is used twice"},
        {"too many targets",
         LayoutWith(target + R"(, {}, {}, {}, {}, {}, {})", source),
         "towers.json: targets: holds 7 entries, more than the 6 a layout file may"},
    };
    for (const Case& c : cases) {
        const TowerLayout::Result result = TowerLayout::Parse(c.text, "towers.json");
        if (c.fault.empty()) {
            EXPECT_TRUE(result.Layout.has_value()) << c.what;
            EXPECT_TRUE(result.Errors.empty()) << c.what << ": " << (result.Errors.empty() ? "" : result.Errors[0]);
            continue;
        }
        EXPECT_FALSE(result.Layout.has_value()) << c.what;
        // Stops here on a wrong count, because the next line reads the first error.
        ASSERT_EQ(result.Errors.size(), 1u) << c.what << (result.Errors.empty() ? "" : ": " + result.Errors[0]);
        EXPECT_EQ(result.Errors[0], c.fault) << c.what;
    }
}

// `_dir` is built before the constructor body uses its path, and the destructor body clears the
// static directory before `_dir` itself is destroyed.
class BadTowerLayout : public MiniPuzzleTest {
protected:
    BadTowerLayout() { TowerLayout::SetAssetsDirectory(_dir.path()); }
    ~BadTowerLayout() override { TowerLayout::SetAssetsDirectory({}); }
    TempDir _dir;
};

TEST_F(BadTowerLayout, ShowsItsFaultsAndGoesHome) {
    std::filesystem::create_directories(_dir / "minipuzzles");
    // Both lists are empty, yet the snapshot is expected to hold the fault of `targets` alone.
    TempDir::write(_dir / "minipuzzles" / "towers.json", R"({"targets": [], "sources": []})");
    load("towers");
    const json s = state();
    EXPECT_EQ(s["scene"], "towers");
    ASSERT_TRUE(s.contains("layout"));
    EXPECT_EQ(s["layout"]["file"], "towers.json");
    EXPECT_EQ(s["layout"]["errors"], json::array({"towers.json: targets: is empty"}));
    EXPECT_FALSE(s.contains("towers")) << "no tower is built";
    ASSERT_TRUE(command("press Home")["ok"].get<bool>());
    run(0.1f);
    EXPECT_EQ(state()["scene"], "modes");
}

}  // namespace
