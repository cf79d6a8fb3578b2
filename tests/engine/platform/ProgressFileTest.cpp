/*
 * Checks that ProgressFile::parse gives back what ProgressFile::write was given, and that it
 * refuses a document with a key or value a store could not hold. The refusal cases take a document
 * made by write, add one bad entry and pass it through SealedProgress, so that the entry is what
 * gets refused and not a checksum that no longer fits.
 */
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/ProgressFile.h"
#include "support/SealedProgress.h"

namespace {

using engine::ProgressFile;
using Json = nlohmann::json;

// Midnight UTC on a fixed day, so the time in the document can be compared as the exact text
// "2026-12-25T00:00:00Z".
const std::chrono::system_clock::time_point kWritten = std::chrono::sys_days{std::chrono::year{2026} / 12 / 25};

TEST(ProgressFile, EveryKindAndEdgeOfTheStoreReadsBackAsWritten) {
    // Holds both ends of the 32-bit range, an empty text, and characters that JSON must escape or
    // that take more than one byte in UTF-8.
    const engine::KeyValueStore::Entries entries = {
        {"Lowest", std::numeric_limits<std::int32_t>::min()},
        {"Highest", std::numeric_limits<std::int32_t>::max()},
        {"Zero", 0},
        {"PathBest.city2", 17},
        {"Quoted", std::string("a \"b\"\n\\c Åsa")},
        {"Empty", std::string()},
    };
    const std::string document = ProgressFile::write(entries, "0.1.0", kWritten);
    const ProgressFile::Contents contents = ProgressFile::parse(document);
    ASSERT_TRUE(contents.ok()) << contents.error;
    EXPECT_EQ(contents.entries, entries);
    EXPECT_EQ(contents.game, "0.1.0");
    EXPECT_EQ(contents.time, "2026-12-25T00:00:00Z");
    // The checksum is of the content, not of its spacing: the same document compact reads too.
    EXPECT_TRUE(ProgressFile::parse(Json::parse(document).dump()).ok());
}

TEST(ProgressFile, KeysAStoreCouldNotHoldAreRefusedByName) {
    struct Case {
        const char* name;
        Json entry;
        std::string key;
        const char* reason;
    };
    // The limits are tried one step past the edge: 2147483648 is one above the largest 32-bit
    // number and -2147483649 one below the smallest, 129 bytes is one over for a name, and 65537
    // is one over for a text.
    const std::vector<Case> cases = {
        {"beyond 32 bits", {{"kind", "number"}, {"value", 2147483648LL}}, "Coin", "outside 32 bits"},
        {"below 32 bits", {{"kind", "number"}, {"value", -2147483649LL}}, "Coin", "outside 32 bits"},
        {"a fraction", {{"kind", "number"}, {"value", 1.5}}, "Coin", "is of kind number but holds 1.5"},
        {"text of kind number", {{"kind", "text"}, {"value", 3}}, "Name", "is of kind text but holds 3"},
        {"an unknown kind", {{"kind", "bool"}, {"value", true}}, "Sound", "neither \"number\" nor \"text\""},
        {"no kind", {{"value", 3}}, "Coin", "is not {\"kind\": ..., \"value\": ...}"},
        {"a name with a slash", {{"kind", "number"}, {"value", 1}}, "../Coin", "holds a character"},
        {"an empty name", {{"kind", "number"}, {"value", 1}}, "", "an empty key name"},
        {"a long name", {{"kind", "number"}, {"value", 1}}, std::string(129, 'k'), "longer than 128 bytes"},
        {"long text", {{"kind", "text"}, {"value", std::string(64 * 1024 + 1, 't')}}, "Name", "longer than 65536"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so the document has one bad entry beside the good "Level".
        Json document = Json::parse(ProgressFile::write({{"Level", 1}}, "0.1.0", kWritten));
        document["keys"][c.key] = c.entry;
        const ProgressFile::Contents contents = ProgressFile::parse(SealedProgress(document));
        EXPECT_FALSE(contents.ok());
        EXPECT_NE(contents.error.find(c.reason), std::string::npos) << contents.error;
        // "Level" is valid, yet it is not returned either: one bad entry refuses the whole file.
        EXPECT_TRUE(contents.entries.empty()) << "nothing of a refused file is handed on";
    }
}

}  // namespace
