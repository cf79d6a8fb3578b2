#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Analytics.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SqliteStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::instance().memory().lines())
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    return out;
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::instance().memory().clear(); }
    TempDir dir;
};

TEST_F(PlatformTest, DataDirectoryPrecedence) {
    struct Case {
        const char* name;
        const char* commandLine;
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"command line first", "/cli", "/own", "/xdg", "/home/u", "/cli"},
        {"then HARVESTDAY_DATA_DIR", "", "/own", "/xdg", "/home/u", "/own"},
        {"then XDG_DATA_HOME", "", nullptr, "/xdg", "/home/u", "/xdg/harvestday"},
        {"empty variables count as unset", "", "", "", "/home/u", "/home/u/.local/share/harvestday"},
        {"relative XDG_DATA_HOME is ignored", "", nullptr, "xdg", "/home/u", "/home/u/.local/share/harvestday"},
        {"nothing at all", "", nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvGuard env;
        env.set("HARVESTDAY_DATA_DIR", c.own);
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        EXPECT_EQ(engine::DataDirectory::resolve(c.commandLine), fs::path(c.expected));
    }
}

TEST_F(PlatformTest, DataDirectoryIsCreatedOrTheFailureSaysWhy) {
    const auto nested = engine::DataDirectory::open((dir / "a" / "b").string());
    EXPECT_TRUE(nested.ok());
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
    EXPECT_EQ(nested.file("options.db"), dir / "a" / "b" / "options.db");

    TempDir::write(dir / "a-file", "x");
    for (const fs::path& bad : {dir / "a-file", dir / "a-file" / "sub"}) {
        engine::Log::instance().memory().clear();
        const auto failed = engine::DataDirectory::open(bad.string());
        EXPECT_FALSE(failed.ok()) << bad;
        EXPECT_NE(failed.error().find(bad.string()), std::string::npos) << failed.error();
        EXPECT_EQ(errors().size(), 1u);
    }

    EnvGuard env;
    env.set("HARVESTDAY_DATA_DIR", nullptr);
    env.set("XDG_DATA_HOME", nullptr);
    env.set("HOME", nullptr);
    EXPECT_FALSE(engine::DataDirectory::open().ok());
}

TEST_F(PlatformTest, SettingsComeFromTheShippedFileAndTheDataDirectoryOverrides) {
    const auto shipped = engine::Settings::load(engine::Settings::defaultConfigDirectory(), {});
    EXPECT_EQ(shipped.adNetwork, "none");
    EXPECT_EQ(shipped.analytics.gameKey, "");
    EXPECT_EQ(shipped.analytics.secretKey, "");

    TempDir::write(dir / "settings.json", R"({"analytics": {"gameKey": "g-123", "secretKey": "s3cr3t-value"}})");
    const auto overridden = engine::Settings::load(engine::Settings::defaultConfigDirectory(), dir.path());
    EXPECT_EQ(overridden.analytics.gameKey, "g-123");
    EXPECT_EQ(overridden.analytics.secretKey, "s3cr3t-value");
    EXPECT_EQ(overridden.adNetwork, "none");
    for (const auto& text : engine::Log::instance().memory().texts())
        EXPECT_EQ(text.find("s3cr3t-value"), std::string::npos) << text;
    EXPECT_TRUE(errors().empty());
}

TEST_F(PlatformTest, BrokenSettingsAreLoggedAndDefaultsUsed) {
    struct Case {
        const char* name;
        const char* text;
        const char* expectedInError;
    };
    const Case cases[] = {
        {"not JSON", R"({"adNetwork": "Other",)", "parse error"},
        {"not an object", R"(["adNetwork"])", "must hold a JSON object"},
        {"wrong field type", R"({"adNetwork": 7, "analytics": {"gameKey": "g"}})", "adNetwork must be a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::instance().memory().clear();
        TempDir::write(dir / "settings.json", c.text);
        const auto settings = engine::Settings::load(engine::Settings::defaultConfigDirectory(), dir.path());
        EXPECT_EQ(settings.adNetwork, "none");
        const auto logged = errors();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find((dir / "settings.json").string()), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find(c.expectedInError), std::string::npos) << logged[0];
    }
}

TEST_F(PlatformTest, DesktopHapticsLogsAndRecordsEachEffect) {
    engine::DesktopHaptics haptics;
    haptics.play(engine::HapticEffect::LightImpact);
    haptics.play(engine::HapticEffect::HeavyImpact);
    haptics.play(engine::HapticEffect::SoftImpact);
    EXPECT_EQ(haptics.played(), (std::vector<engine::HapticEffect>{engine::HapticEffect::LightImpact,
                                                                    engine::HapticEffect::HeavyImpact,
                                                                    engine::HapticEffect::SoftImpact}));
    EXPECT_EQ(engine::Log::instance().memory().texts(),
              (std::vector<std::string>{"[haptics] light impact", "[haptics] heavy impact", "[haptics] soft impact"}));
}

TEST_F(PlatformTest, OpensEveryServiceInTheDataDirectoryAndWiresThemIn) {
    engine::Engine engine;
    {
        engine::Platform platform(engine, {dir.path().string(), engine::Settings::defaultConfigDirectory()});
        auto& services = engine.services();
        ASSERT_NE(services.store, nullptr);
        ASSERT_NE(services.analytics, nullptr);
        ASSERT_NE(services.haptics, nullptr);
        ASSERT_NE(services.clock, nullptr);
        EXPECT_EQ(platform.settings().adNetwork, "none");

        services.store->setInt("Coin", 77);
        services.analytics->design("hello");
        services.haptics->play(engine::HapticEffect::SoftImpact);
        engine::logError("something to keep");
    }
    EXPECT_EQ(engine.services().store, nullptr);
    EXPECT_EQ(engine.services().analytics, nullptr);

    EXPECT_EQ(engine::SqliteStore(dir / "options.db").getInt("Coin"), 77);
    EXPECT_NE(TempDir::read(dir / "analytics-outbox.jsonl").find(R"("id":"hello")"), std::string::npos);
    const std::string log = TempDir::read(dir / "harvestday.log");
    EXPECT_NE(log.find("[haptics] soft impact\n"), std::string::npos) << log;
    EXPECT_NE(log.find("error: something to keep\n"), std::string::npos) << log;
}

TEST_F(PlatformTest, WithoutADataDirectoryTheGameStillRuns) {
    TempDir::write(dir / "a-file", "x");
    engine::Engine engine;
    engine::Platform platform(engine, {(dir / "a-file" / "data").string(), engine::Settings::defaultConfigDirectory()});
    ASSERT_NE(engine.services().store, nullptr);
    engine.services().store->setInt("Level", 4);
    EXPECT_EQ(engine.services().store->getInt("Level"), 4);
    EXPECT_EQ(engine.services().analytics, nullptr);
    EXPECT_NE(engine.services().haptics, nullptr);
    EXPECT_FALSE(errors().empty());
    EXPECT_EQ(platform.settings().adNetwork, "none");
}

}  // namespace
