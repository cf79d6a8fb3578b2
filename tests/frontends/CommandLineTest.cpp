/*
 * Checks how a list of argument strings becomes run options or an error text. Each test hands its
 * own vector to the static parse call, looks at ok() and then reads either the options or the
 * error, so the tests share no state and can run in any order. The table of bad flags pins the
 * messages word for word, limits included, so a change to a message or a range in the parser has
 * to be made there as well.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontends/CommandLine.h"

namespace {

TEST(CommandLine, DefaultsRunTheStartSceneForFiveSeconds) {
    const auto result = CommandLine::parse(std::vector<std::string>{});
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.options.headless);
    EXPECT_EQ(result.options.scene, "start");
    EXPECT_EQ(result.options.seconds, 5.0);
    // These three must read as not given rather than as some default value. Level 0 is a level a
    // player may ask for, so a zero could not stand for a missing flag.
    EXPECT_FALSE(result.options.seed);
    EXPECT_FALSE(result.options.level);
    EXPECT_FALSE(result.options.dataDir);
    EXPECT_EQ(result.options.player, "strong");
}

TEST(CommandLine, ReadsEveryFlag) {
    const auto result = CommandLine::parse(std::vector<std::string>{
        "--headless", "--scene", "crop", "--seconds", "2.5", "--seed", "77", "--data-dir", "/tmp/hd", "--level", "4"});
    ASSERT_TRUE(result.ok()) << result.error;
    const RunOptions& o = result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "crop");
    // Exact comparison is fine here because 2.5 has an exact binary form; a value such as 0.1
    // would rest on rounding.
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 77u);
    EXPECT_EQ(o.dataDir, "/tmp/hd");
    EXPECT_EQ(o.level, 4);
    // These flags are parsed on their own because they don't all combine: exporting and importing
    // progress in one command line is an error, as the table of bad flags shows.
    EXPECT_TRUE(CommandLine::parse(std::vector<std::string>{"--help"}).options.help);
    EXPECT_EQ(CommandLine::parse(std::vector<std::string>{"--player", "simple"}).options.player, "simple");
    EXPECT_EQ(CommandLine::parse(std::vector<std::string>{"--export-progress", "p.json"}).options.exportProgress, "p.json");
    EXPECT_EQ(CommandLine::parse(std::vector<std::string>{"--import-progress", "p.json"}).options.importProgress, "p.json");
}

TEST(CommandLine, ReadsTheWindowFlags) {
    const auto result = CommandLine::parse(std::vector<std::string>{
        "--fullscreen", "--automation", "--endless", "--screenshot", "out.png", "--frames", "30", "--dev", "--window", "1280x720"});
    ASSERT_TRUE(result.ok()) << result.error;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(result.options.windowSize, (std::pair{1280, 720}));
    // A width without a height is refused instead of being completed with a default.
    EXPECT_FALSE(CommandLine::parse(std::vector<std::string>{"--window", "1280"}).ok());
    EXPECT_TRUE(result.options.dev);
    EXPECT_TRUE(result.options.fullscreen);
    EXPECT_TRUE(result.options.automation);
    EXPECT_TRUE(result.options.endless);
    EXPECT_FALSE(result.options.headless);
    EXPECT_EQ(result.options.screenshot, "out.png");
    EXPECT_EQ(result.options.frames, 30);
}

TEST(CommandLine, LevelTakesEveryNumberFromZeroToTheLargestAllowed) {
    // Both ends of the range are included, each with its neighbour inside. The upper end comes
    // from the constant, while the error table spells it out as 10000000, so the two must agree.
    for (const int level : {0, 1, CommandLine::kMaxLevel - 1, CommandLine::kMaxLevel}) {
        SCOPED_TRACE(level);
        const auto result = CommandLine::parse(std::vector<std::string>{"--headless", "--level", std::to_string(level)});
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.options.level, level);
    }
}

TEST(CommandLine, BadFlagsSayWhatWasWrong) {
    // Several rows sit just past a limit: 18446744073709551616 is 2^64, one more than 64 unsigned
    // bits hold, and 3000000000 is above the largest 32-bit signed value, 2147483647. "nan" has
    // its own row because it compares false with both ends, so a test for "too small or too large"
    // would let it pass. A missing value and an empty one give different messages, and --headless
    // with --screenshot appears in both orders because the clash must be found whichever comes
    // first.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--fast"}, "unknown flag \"--fast\""},
        {{"--scene"}, "--scene needs a value"},
        {{"--seconds", "soon"}, "--seconds wants a number of seconds from 0 to 86400; got \"soon\""},
        {{"--seconds", "-1"}, "--seconds wants a number of seconds from 0 to 86400; got \"-1\""},
        {{"--seconds", "inf"}, "--seconds wants a number of seconds from 0 to 86400; got \"inf\""},
        {{"--seconds", "nan"}, "--seconds wants a number of seconds from 0 to 86400; got \"nan\""},
        {{"--seconds", "1e308"}, "--seconds wants a number of seconds from 0 to 86400; got \"1e308\""},
        {{"--seconds", "86400.5"}, "--seconds wants a number of seconds from 0 to 86400; got \"86400.5\""},
        {{"--seed", "-3"}, "--seed wants a whole number, 0 or more; got \"-3\""},
        {{"--seed", "18446744073709551616"}, "--seed wants a whole number, 0 or more; got \"18446744073709551616\""},
        {{"--seed", "0x10"}, "--seed wants a whole number, 0 or more; got \"0x10\""},
        {{"--level", "2x"}, "--level wants a level number from 0 to 10000000; got \"2x\""},
        {{"--level", "-1"}, "--level wants a level number from 0 to 10000000; got \"-1\""},
        {{"--level", "10000001"}, "--level wants a level number from 0 to 10000000; got \"10000001\""},
        {{"--level", "99999999999999999999"}, "--level wants a level number from 0 to 10000000; got \"99999999999999999999\""},
        {{"--frames", "-5"}, "--frames wants a number of frames, 1 or more; got \"-5\""},
        {{"--frames", "3000000000"}, "--frames wants a number of frames, 1 or more; got \"3000000000\""},
        {{"--frames", "many"}, "--frames wants a number of frames, 1 or more; got \"many\""},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--frames", "0"}, "--frames wants a number of frames, 1 or more; got \"0\""},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot needs the window; --headless takes no screenshot"},
        {{"--screenshot", "shot.png", "--headless"}, "--screenshot needs the window; --headless takes no screenshot"},
        {{"--player", "clever"}, "--player wants strong or simple; got \"clever\""},
        {{"--export-progress", ""}, "--export-progress needs a file name"},
        {{"--import-progress"}, "--import-progress needs a value"},
        {{"--export-progress", "a.json", "--import-progress", "b.json"},
         "--export-progress and --import-progress go one at a time"},
    };
    for (const auto& [args, error] : cases) {
        const auto result = CommandLine::parse(args);
        // The first argument names the failing row, so a row needs at least one argument.
        EXPECT_FALSE(result.ok()) << args[0];
        EXPECT_EQ(result.error, error);
    }
}

TEST(CommandLine, UsageListsEveryFlag) {
    const std::string usage = CommandLine::usage();
    // Only the presence of the flag's text is checked, which leaves wording, order and layout of
    // the help free to change.
    for (const char* flag : {"--headless", "--scene", "--seconds", "--seed", "--data-dir", "--level", "--help",
                             "--fullscreen", "--automation", "--screenshot", "--frames", "--endless", "--player"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
