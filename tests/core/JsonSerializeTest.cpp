/*
 * Checks JsonSerialize by saving a small struct to real files and loading it again. The struct's
 * to_json and from_json are found by the json library through its namespace, and from_json reads
 * numbers through WholeNumber, so a bad number surfaces as a failed load. The two directions treat
 * errors differently: loading returns an empty optional, logging unless the file is simply absent,
 * while saving throws to the caller.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/JsonSerialize.h"

namespace {

struct Progress {
    int level = 0;
    std::string name;
    std::vector<int> scores;
    bool operator==(const Progress&) const = default;
};
void to_json(nlohmann::json& j, const Progress& p) { j = {{"level", p.level}, {"name", p.name}, {"scores", p.scores}}; }
void from_json(const nlohmann::json& j, Progress& p) {
    // The library's own conversion to int would quietly cut 2.5 down to 2 or wrap a number that is
    // too large; WholeNumber throws instead. A missing field throws as well, from at().
    p.level = JsonSerialize::WholeNumber<int>(j.at("level"));
    j.at("name").get_to(p.name);
    p.scores.clear();
    for (const auto& score : j.at("scores")) p.scores.push_back(JsonSerialize::WholeNumber<int>(score));
}

class JsonSerializeTest : public CoreTest {
protected:
    JsonSerializeTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests running in parallel out of each other's
        // files. The folder is emptied first in case an earlier run with the same id left one
        // behind.
        dir_ = std::filesystem::temp_directory_path() / ("harvest-json-" + std::to_string(::getpid()) + "-" +
                                                        info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~JsonSerializeTest() override { std::filesystem::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the caller reads it.
    static void write(const std::string& file, const std::string& text) { std::ofstream(file) << text; }
    static bool loggedError() {
        for (const auto& line : engine::Log::instance().memory().lines())
            if (line.level == engine::LogLevel::Error) return true;
        return false;
    }

private:
    std::filesystem::path dir_;
};

TEST_F(JsonSerializeTest, WritesCompactJsonAndReadsItBack) {
    const Progress saved{7, "Ann", {3, 1, 4}};
    JsonSerialize::Serialize(saved, path("p.json"));
    // The library keeps object keys sorted by name, so the exact text can be compared.
    EXPECT_EQ(read(path("p.json")), R"({"level":7,"name":"Ann","scores":[3,1,4]})");
    EXPECT_EQ(JsonSerialize::Deserialize<Progress>(path("p.json")), saved);
}

TEST_F(JsonSerializeTest, WritingReplacesLongerContent) {
    // If the file were not truncated, the end of the 500 characters would follow the short json.
    write(path("p.json"), std::string(500, 'x'));
    JsonSerialize::Serialize(Progress{1, "", {}}, path("p.json"));
    EXPECT_EQ(read(path("p.json")), R"({"level":1,"name":"","scores":[]})");
}

// A file that is not there is an ordinary case, such as nothing saved yet, so it must not look
// like an error in the log.
TEST_F(JsonSerializeTest, MissingFileGivesNothingQuietly) {
    EXPECT_EQ(JsonSerialize::Deserialize<Progress>(path("none.json")), std::nullopt);
    EXPECT_TRUE(logTexts().empty());
}

TEST_F(JsonSerializeTest, UnreadableFilesGiveNothingAndAreLogged) {
    // The rows fail at different stages: the text does not parse, a field is missing or has the
    // wrong type, or a number does not fit. 2147483648 is one more than an int can hold, and
    // -2147483649.0 is one too low and arrives as a floating-point number.
    const std::pair<const char*, const char*> files[] = {
        {"broken.json", R"({"level": 7,)"},
        {"empty.json", ""},
        {"wrong-type.json", R"({"level": "seven", "name": "Ann", "scores": []})"},
        {"missing-field.json", R"({"level": 7})"},
        {"array.json", "[1, 2, 3]"},
        // Numbers a whole-number field cannot hold.
        {"huge.json", R"({"level": 3999999999999999999999, "name": "Ann", "scores": []})"},
        {"beyond-int.json", R"({"level": 7, "name": "Ann", "scores": [2147483648]})"},
        {"below-int.json", R"({"level": -2147483649.0, "name": "Ann", "scores": []})"},
        {"fraction.json", R"({"level": 2.5, "name": "Ann", "scores": []})"},
    };
    for (auto [name, text] : files) {
        SCOPED_TRACE(name);
        // Without this, an error logged by the previous row would satisfy the check below.
        clearLog();
        write(path(name), text);
        EXPECT_EQ(JsonSerialize::Deserialize<Progress>(path(name)), std::nullopt);
        EXPECT_TRUE(loggedError());
    }
    clearLog();
    // A folder does exist under that name, so it counts as unreadable and is logged, not treated
    // as missing.
    std::filesystem::create_directories(path("a-folder"));
    EXPECT_EQ(JsonSerialize::Deserialize<Progress>(path("a-folder")), std::nullopt);
    EXPECT_TRUE(loggedError());
}

TEST_F(JsonSerializeTest, WholeNumbersReadAtTheEdgesOfTheirType) {
    EXPECT_EQ(JsonSerialize::WholeNumber<int>(nlohmann::json::parse("2147483647")), 2147483647);
    EXPECT_EQ(JsonSerialize::WholeNumber<int>(nlohmann::json::parse("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(JsonSerialize::WholeNumber<int>(nlohmann::json::parse("-2147483648.0")), -2147483647 - 1);
    EXPECT_EQ(JsonSerialize::WholeNumber<int>(nlohmann::json::parse("3.0")), 3);
    // Cutting off the fraction first would give 2147483647, which fits, so the fraction itself has
    // to be refused.
    EXPECT_THROW(JsonSerialize::WholeNumber<int>(nlohmann::json::parse("2147483647.5")), std::out_of_range);
    EXPECT_THROW(JsonSerialize::WholeNumber<std::uint8_t>(nlohmann::json::parse("-1")), std::out_of_range);
    // Text is the wrong kind of value rather than a number out of range, hence the other exception
    // type.
    EXPECT_THROW(JsonSerialize::WholeNumber<int>(nlohmann::json::parse("\"7\"")), std::invalid_argument);
}

TEST_F(JsonSerializeTest, WriteErrorsReachTheCaller) {
    EXPECT_ANY_THROW(JsonSerialize::Serialize(Progress{}, path("no-such-folder/p.json")));
}

}  // namespace
