/*
 * Checks WeightedRandomizer, which picks a key from a map with a chance proportional to its
 * weight. Draws use the engine's random generator, so seeding it makes them predictable.
 */
#include <map>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/WeightedRandomizer.h"

namespace {

class WeightedRandomizerTest : public CoreTest {};

TEST_F(WeightedRandomizerTest, RollsMapOntoKeysInAscendingWeight) {
    // Weights A 1, B 3: roll 0 gives A, rolls 1 to 3 give B.
    const std::map<std::string, int> weights{{"B", 3}, {"A", 1}};
    const auto picker = WeightedRandomizer<>::From(weights);
    engine.random().setSeed(42);
    // A second generator with the same seed foretells each draw. This works only while TakeOne
    // takes exactly one number from range(0, 4); an extra one would shift the two apart.
    engine::Random rolls(42);
    int a = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string expected = rolls.range(0, 4) == 0 ? "A" : "B";
        const std::string picked = picker.TakeOne();
        ASSERT_EQ(picked, expected) << "draw " << i;
        a += picked == "A";
    }
    // A has one chance in four, so about 100 of 400 draws are expected.
    EXPECT_GT(a, 60);
    EXPECT_LT(a, 140);
}

TEST_F(WeightedRandomizerTest, ZeroWeightsAreNeverPickedUnlessAllAreZero) {
    std::map<char, int> weights{{'A', 0}, {'B', 5}};
    const WeightedRandomizer<char> picker(weights);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(picker.TakeOne(), 'B');
    weights = {{'A', 0}, {'B', 0}, {'C', 0}};  // the picker sees the change
    // With a total of 0 there is nothing to weigh, and the last key is returned.
    EXPECT_EQ(picker.TakeOne(), 'C');
}

TEST_F(WeightedRandomizerTest, SeededRunsRepeat) {
    const std::map<int, int> weights{{0, 5}, {1, 5}, {2, 5}, {3, 5}};
    const auto picker = WeightedRandomizer<>::From(weights);
    auto run = [&] {
        // Seeding inside the function makes both runs start from the same state.
        engine.random().setSeed(9);
        std::vector<int> picks;
        for (int i = 0; i < 30; ++i) picks.push_back(picker.TakeOne());
        return picks;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(WeightedRandomizerTest, SortIsAscendingByWeight) {
    const std::map<std::string, int> weights{{"a", 9}, {"b", 1}, {"c", 4}};
    const auto sorted = WeightedRandomizer<std::string>::Sort(weights);
    EXPECT_EQ(sorted, (std::vector<std::pair<std::string, int>>{{"b", 1}, {"c", 4}, {"a", 9}}));
}

}  // namespace
