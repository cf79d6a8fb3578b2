/*
 * Checks how course files are read and what the player gets when one is faulty. The first tests
 * pass course text to Course, either a shipped file or text built in the test, and expect a level
 * with no errors or no level and one exact error line in the form file, field, fault. The play
 * tests write files into a temporary directory, point Course at it, boot the scene of that name
 * and drive it with text commands, judging the outcome from the JSON state. That directory setting
 * is static, so the fixture must set it before a scene boots and clear it afterwards.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/DataFileReader.h"
#include "engine/input/Input.h"
#include "frontends/PlayFixture.h"
#include "physics/Course.h"
#include "physics/PhysicsScenes.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// One string serves as the kind inside the file, the file's base name and the scene name, so a new
// entry has to agree in all three.
constexpr const char* kCourses[] = {kBallScene, kJumperScene, kBoatsScene, kPendulumScene, kPaintScene};

TEST(CourseFiles, EveryShippedCourseValidates) {
    for (const char* kind : kCourses) {
        const Course::Result loaded = Course::Load(Course::FileFor(kind), kind);
        EXPECT_TRUE(loaded.Level.has_value()) << kind;
        // ADD_FAILURE does not stop the test, so a broken course lists all its errors and the
        // remaining courses are still checked.
        for (const std::string& e : loaded.Errors) ADD_FAILURE() << e;
        if (loaded.Level) {
            EXPECT_EQ(loaded.Level->Kind, kind);
        }
    }
}

// A jumper course that validates, with `piece` (if any) added to its pieces.
std::string JumperWith(const std::string& piece, const std::string& top = R"("start": [0, 1, 0],)") {
    // The three pieces here take indices 0 to 2, so an added piece is pieces[3] in the expected
    // faults; another base piece would shift them all. The cases also lean on these pieces: the
    // door gives a switch something valid to open, and the finish is the name to repeat and the
    // one to double. Passing an empty `top` leaves out the start.
    return R"({"kind": "jumper", )" + top + R"( "pieces": [
        {"kind": "finish", "name": "Finish", "at": [0, 2, 20], "size": [4, 3, 0.6]},
        {"kind": "decorations", "name": "Decor", "at": [0, 0, 0], "lamp": [1, 0, 1]},
        {"kind": "door", "name": "Door", "at": [0, 1.5, 10], "size": [4, 3, 0.4], "look": "red", "height": 3, "time": 1})" +
           (piece.empty() ? "" : ",\n" + piece) + "]}";
}

TEST(CourseFiles, ABadFileNamesTheFileTheFieldAndTheFault) {
    struct Case {
        const char* what;
        std::string text;
        // The whole expected error line; empty means the text must validate.
        std::string fault;
    };
    // The first case shows that the base has no fault of its own, so an error in a case built on
    // it comes from what that case changes. Each text carries exactly one fault. Indices count
    // from 0: a size of [1, 0, 1] is reported at size[1], because 0 lies below the minimum of
    // 0.001.
    const Case cases[] = {
        {"the base validates", JumperWith(""), ""},
        {"missing field", JumperWith(R"({"kind": "block", "name": "B", "at": [0, 0, 0], "look": "wood"})"),
         "jumper.json: pieces[3].size: is missing"},
        {"missing kind", JumperWith(R"({"name": "B", "at": [0, 0, 0]})"), "jumper.json: pieces[3].kind: is missing"},
        {"missing start", JumperWith("", ""), "jumper.json: start: is missing"},
        {"wrong type: text for a number",
         JumperWith(R"({"kind": "pad", "name": "P", "at": [0, 1, 0], "size": [1, 0.1, 1], "look": "pink", "power": "high",
                        "trigger": [1, 0.2, 1]})"),
         "jumper.json: pieces[3].power: is a string, not a number"},
        {"wrong type: a number for a point", JumperWith(R"({"kind": "coin", "name": "C", "at": 3})"),
         "jumper.json: pieces[3].at: is not a list of 3 numbers"},
        {"wrong type: a number for a flag",
         JumperWith(R"({"kind": "block", "name": "B", "at": [0, 0, 0], "size": [1, 1, 1], "look": "wood", "bounce": 1})"),
         "jumper.json: pieces[3].bounce: is a number, not true or false"},
        {"out of range: a size of nothing",
         JumperWith(R"({"kind": "block", "name": "B", "at": [0, 0, 0], "size": [1, 0, 1], "look": "wood"})"),
         "jumper.json: pieces[3].size[1]: 0 is outside [0.001, 500]"},
        {"out of range: too far", JumperWith(R"({"kind": "coin", "name": "C", "at": [0, 900, 0]})"),
         "jumper.json: pieces[3].at[1]: 900 is outside [-500, 500]"},
        {"out of range: no presses", JumperWith(R"({"kind": "switch", "name": "S", "at": [0, 0, 0], "opens": "Door", "presses": 0})"),
         "jumper.json: pieces[3].presses: 0 is outside [1, 100]"},
        {"unknown kind", JumperWith(R"({"kind": "rocket", "name": "R", "at": [0, 0, 0]})"),
         "jumper.json: pieces[3].kind: \"rocket\" is not a kind of piece a jumper course has: block, prop, coin, "
         "switch, door, pad, lift, ledge, bar, finish, decorations"},
        {"a kind of another course", JumperWith(R"({"kind": "gate", "name": "G", "at": [0, 0, 0], "size": [1, 1, 1]})"),
         "jumper.json: pieces[3].kind: \"gate\" is not a kind of piece a jumper course has: block, prop, coin, "
         "switch, door, pad, lift, ledge, bar, finish, decorations"},
        {"unknown field", JumperWith(R"({"kind": "coin", "name": "C", "at": [0, 1, 0], "colour": "gold"})"),
         "jumper.json: pieces[3].colour: unknown field"},
        {"unknown look",
         JumperWith(R"({"kind": "block", "name": "B", "at": [0, 0, 0], "size": [1, 1, 1], "look": "plaid"})"),
         "jumper.json: pieces[3].look: \"plaid\" is not a colour of the palette"},
        {"a switch to nothing", JumperWith(R"({"kind": "switch", "name": "S", "at": [0, 0, 0], "opens": "Nowhere"})"),
         "jumper.json: pieces[3].opens: \"Nowhere\" names no piece"},
        {"a switch to what no switch works",
         JumperWith(R"({"kind": "switch", "name": "S", "at": [0, 0, 0], "opens": "Finish"})"),
         "jumper.json: pieces[3].opens: \"Finish\" is a finish, which no switch works"},
        {"a name used twice", JumperWith(R"({"kind": "coin", "name": "Finish", "at": [0, 1, 0]})"),
         "jumper.json: pieces[3].name: \"Finish\" is used by pieces[0] too"},
        {"a second finish", JumperWith(R"({"kind": "finish", "name": "F2", "at": [0, 2, 9], "size": [4, 3, 0.6]})"),
         "jumper.json: pieces: holds 2 pieces of kind \"finish\", not one"},
        {"a course of another kind", R"({"kind": "boats", "start": [0, 1, 0], "pieces": [
            {"kind": "finish", "name": "Finish", "at": [0, 2, 20], "size": [4, 3, 0.6]},
            {"kind": "decorations", "name": "Decor", "at": [0, 0, 0], "lamp": [1, 0, 1]}]})",
         "jumper.json: kind: \"boats\" is not a jumper course"},
        {"not an object", "[1, 2]", "jumper.json: (top): the file holds an array, not an object"},
    };
    for (const Case& c : cases) {
        const Course::Result result = Course::Parse(c.text, "jumper.json", "jumper");
        if (c.fault.empty()) {
            EXPECT_TRUE(result.Level.has_value()) << c.what;
            EXPECT_TRUE(result.Errors.empty()) << c.what << ": " << (result.Errors.empty() ? "" : result.Errors[0]);
            continue;
        }
        EXPECT_FALSE(result.Level.has_value()) << c.what;
        // Has to be an ASSERT, because the next line reads Errors[0], which must not happen on an
        // empty list. The message tests for an empty list too, since no error at all is one way to
        // fail here.
        ASSERT_EQ(result.Errors.size(), 1u) << c.what << (result.Errors.empty() ? "" : ": " + result.Errors[0]);
        // Compares the full text, so rewording a message or reordering the kinds it lists means
        // changing the cases as well.
        EXPECT_EQ(result.Errors[0], c.fault) << c.what;
    }
}

TEST(CourseFiles, EachCourseChecksWhatItsBuilderNeeds) {
    struct Case {
        const char* kind;
        std::string text;
        std::string fault;
    };
    // The other pieces are there to satisfy the course, leaving a single fault to report. The
    // river has 1 point where at least 2 are needed, the only pendulum has no rail and so the
    // count is 0, and cell 1.5 is not a whole number.
    const Case cases[] = {
        {"boats", R"({"kind": "boats", "pieces": [{"kind": "decorations", "name": "D", "at": [0, 0, 0], "lamp": [0, 0, 0]},
            {"kind": "lake", "name": "L", "at": [0, 0, 0], "size": [9, 4, 9]},
            {"kind": "dock", "name": "K", "at": [0, 0, 0], "size": [3, 2, 3]},
            {"kind": "river", "name": "R", "points": [[0, 0, 0]]}]})",
         "boats.json: pieces[3].points: holds 1 points, not 2 to 64"},
        {"pendulum", R"({"kind": "pendulum", "pieces": [{"kind": "decorations", "name": "D", "at": [0, 0, 0], "lamp": [0, 0, 0]},
            {"kind": "basket", "name": "B", "at": [0, 0, 0], "size": [1, 1, 1]},
            {"kind": "pendulum", "name": "P", "at": [0, 4, 0], "bob": [0, -2, 0], "look": "red"}]})",
         "pendulum.json: pieces: holds 0 pendulums with a rail, not one"},
        {"paint", R"({"kind": "paint", "pieces": [{"kind": "decorations", "name": "D", "at": [0, 0, 0], "lamp": [0, 0, 0]},
            {"kind": "target", "name": "T", "at": [0, 0, 3], "size": [3, 0.004, 3], "look": "green", "share": 0.4}]})",
         "paint.json: pieces[1].look: \"green\" is not a paint: pink, blue or gold"},
        {"ball", R"({"kind": "ball", "start": [0, 0, 0], "pieces": [{"kind": "decorations", "name": "D", "at": [0, 0, 0], "lamp": [0, 0, 0]},
            {"kind": "goal", "name": "G", "cell": [1.5, 0], "top": 2, "look": "gold"}]})",
         "ball.json: pieces[1].cell[0]: is not a whole number in [-100, 100]"},
    };
    for (const Case& c : cases) {
        // The file name is made from the kind and becomes the prefix of the expected fault.
        const Course::Result result = Course::Parse(c.text, std::string(c.kind) + ".json", c.kind);
        ASSERT_EQ(result.Errors.size(), 1u) << c.kind << (result.Errors.empty() ? "" : ": " + result.Errors[0]);
        EXPECT_EQ(result.Errors[0], c.fault) << c.kind;
    }
}

// A course file that does not validate: the scene shows its faults and Home instead of the course.
class BadCoursePlay : public testsupport::PlayTest {
protected:
    BadCoursePlay() {
        engine::Input::reset();
        std::filesystem::create_directories(_dir / "courses");
        Course::SetAssetsDirectory(_dir.path());
    }
    // Runs before _dir is destroyed, so Course does not keep a path to a directory whose owner is
    // gone.
    ~BadCoursePlay() override { Course::SetAssetsDirectory({}); }
    void write(const std::string& kind, const std::string& text) { TempDir::write(_dir / "courses" / (kind + ".json"), text); }

private:
    // Each test gets a new fixture and so a new directory; no course file carries over from one
    // test to the next.
    TempDir _dir;
};

TEST_F(BadCoursePlay, EveryPlaygroundSceneShowsItsFaultsAndGoesHome) {
    for (const char* kind : kCourses) {
        write(kind, std::string(R"({"kind": ")") + kind + R"(", "start": [0, 0, 0], "pieces": [{"kind": "rocket", "name": "R"}]})");
        bootScene(kind, 3, 0.2);
        const json s = state();
        EXPECT_EQ(s["scene"], kind);
        // Stops the test if the key is absent: `s` is const, and looking up a missing key in a
        // const json object is undefined.
        ASSERT_TRUE(s.contains("course")) << kind;
        EXPECT_EQ(s["course"]["file"], std::string(kind) + ".json");
        // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
        // The rest of the message lists the kinds a course has, which differ from course to
        // course.
        EXPECT_EQ(s["course"]["errors"][0].get<std::string>().rfind(std::string(kind) + ".json: pieces[0].kind: \"rocket\"", 0), 0u)
            << s["course"]["errors"][0];
        EXPECT_FALSE(s.contains("physics")) << kind << ": nothing of the course is built";
        EXPECT_TRUE(run("press Home")["ok"]) << kind;
        // Gives the press time to take effect before the scene is read again.
        run("step 0.1");
        EXPECT_EQ(state()["scene"], "modes") << kind;
    }
}

TEST_F(BadCoursePlay, AMissingFileIsNamedWithItsPath) {
    // Nothing is written first, so the courses directory is empty and the read itself fails.
    bootScene(kBallScene, 3, 0.2);
    const json s = state();
    ASSERT_TRUE(s.contains("course"));
    EXPECT_EQ(s["course"]["errors"][0].get<std::string>().rfind("ball.json: cannot be read: No such file or directory", 0), 0u)
        << s["course"]["errors"][0];
}

// The shipped jumper course, with or without its pad, played on the scripted winning route:
// the finish floor stands higher than a bounce reaches, past a gap, so only the pad's push clears it.
TEST_F(BadCoursePlay, OnlyThePadClearsTheJumpersGap) {
    // Read through DataFileReader, because the fixture has already pointed Course at the temporary
    // directory.
    std::ifstream in(DataFileReader::AssetsDirectory() / "courses" / "jumper.json");
    std::stringstream text;
    text << in.rdbuf();
    const json shipped = json::parse(text.str());
    for (const bool pad : {true, false}) {
        SCOPED_TRACE(pad ? "with the pad" : "without the pad");
        // A fresh copy for each pass, so that removing the pad never touches the shipped data.
        json course = shipped;
        json& pieces = course["pieces"];
        // Goes from the last piece to the first, since erase moves later pieces down one place and
        // a forward walk would skip one. The test comes before the decrement: with 3 pieces, i is
        // 2, 1, 0 and the loop ends without using a wrapped index.
        for (std::size_t i = pieces.size(); i-- > 0;) {
            if (!pad && pieces[i]["kind"] == "pad") pieces.erase(i);
        }
        write(kJumperScene, course.dump());
        bootScene(kJumperScene, 3, 0.5);
        // A scene showing faults has no "physics", so this confirms that the edited course was
        // accepted and built.
        ASSERT_TRUE(state().contains("physics"));
        // Three seconds of scripted steering: 2 straight, 0.5 to one side, 0.5 to the other. The
        // last entry steps 0 seconds and only leaves the stick straight for the wait below. The
        // first pair is spelled out so that the list's type can be deduced.
        for (const auto& [stick, seconds] : {std::pair{"0 1", "2"}, {"1 1", "0.5"}, {"-1 1", "0.5"}, {"0 1", "0"}}) {
            run(std::string("stick ") + stick);
            run(std::string("step ") + seconds);
        }
        json s;
        // Waits up to 40 x 0.25 = 10 seconds and stops at the first state that is finished, which
        // stays in `s`.
        for (int i = 0; i < 40 && !(s = state())["flags"]["finished"].get<bool>(); ++i) run("step 0.25");
        // A jumper pushed against the far wall clings to it; let go, and it drops.
        run("stick release");
        run("step 3");
        // Only a run still unfinished after the wait is read again; otherwise `s` keeps the state
        // from the moment the level ended.
        if (!s["flags"]["finished"].get<bool>()) s = state();
        EXPECT_EQ(s["flags"]["finished"], true);
        // Both runs must finish, since a fall ends the level too; only success tells them apart.
        EXPECT_EQ(s["flags"]["success"], pad);
        if (!pad) {
            EXPECT_LT(s["physics"]["player"]["position"][1].get<double>(), -10.0) << "fell into the gap";
        }
    }
}

}  // namespace
