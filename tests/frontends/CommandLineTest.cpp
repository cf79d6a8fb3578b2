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
    EXPECT_FALSE(result.options.seed);
    EXPECT_FALSE(result.options.level);
    EXPECT_FALSE(result.options.dataDir);
}

TEST(CommandLine, ReadsEveryFlag) {
    const auto result = CommandLine::parse(std::vector<std::string>{
        "--headless", "--scene", "crop", "--seconds", "2.5", "--seed", "77", "--data-dir", "/tmp/hd", "--level", "4"});
    ASSERT_TRUE(result.ok()) << result.error;
    const RunOptions& o = result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "crop");
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 77u);
    EXPECT_EQ(o.dataDir, "/tmp/hd");
    EXPECT_EQ(o.level, 4);
    EXPECT_TRUE(CommandLine::parse(std::vector<std::string>{"--help"}).options.help);
}

TEST(CommandLine, ReadsTheWindowFlags) {
    const auto result = CommandLine::parse(std::vector<std::string>{
        "--fullscreen", "--automation", "--endless", "--screenshot", "out.png", "--frames", "30", "--dev", "--window", "1280x720"});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.windowSize, (std::pair{1280, 720}));
    EXPECT_FALSE(CommandLine::parse(std::vector<std::string>{"--window", "1280"}).ok());
    EXPECT_TRUE(result.options.dev);
    EXPECT_TRUE(result.options.fullscreen);
    EXPECT_TRUE(result.options.automation);
    EXPECT_TRUE(result.options.endless);
    EXPECT_FALSE(result.options.headless);
    EXPECT_EQ(result.options.screenshot, "out.png");
    EXPECT_EQ(result.options.frames, 30);
}

TEST(CommandLine, BadFlagsSayWhatWasWrong) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--fast"}, "unknown flag \"--fast\""},
        {{"--scene"}, "--scene needs a value"},
        {{"--seconds", "soon"}, "--seconds wants a number of seconds, 0 or more; got \"soon\""},
        {{"--seconds", "-1"}, "--seconds wants a number of seconds, 0 or more; got \"-1\""},
        {{"--seconds", "inf"}, "--seconds wants a number of seconds, 0 or more; got \"inf\""},
        {{"--seed", "-3"}, "--seed wants a whole number, 0 or more; got \"-3\""},
        {{"--level", "2x"}, "--level wants a level number, 0 or more; got \"2x\""},
        {{"--level", "-1"}, "--level wants a level number, 0 or more; got \"-1\""},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--frames", "0"}, "--frames wants a number of frames, 1 or more; got \"0\""},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
    };
    for (const auto& [args, error] : cases) {
        const auto result = CommandLine::parse(args);
        EXPECT_FALSE(result.ok()) << args[0];
        EXPECT_EQ(result.error, error);
    }
}

TEST(CommandLine, UsageListsEveryFlag) {
    const std::string usage = CommandLine::usage();
    for (const char* flag : {"--headless", "--scene", "--seconds", "--seed", "--data-dir", "--level", "--help",
                             "--fullscreen", "--automation", "--screenshot", "--frames", "--endless"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
