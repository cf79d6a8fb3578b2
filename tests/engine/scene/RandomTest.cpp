/*
 * Checks seeded random draws and rounding of halves. Integer ranges leave out the upper bound,
 * while float ranges can return both ends. The tests use fixed seeds, so the statistical checks
 * give the same result on each run. Some seeds are picked to force the extreme draws, and one test
 * pins exact values.
 */
#include <cmath>
#include <set>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/scene/Random.h"

namespace {

TEST(Random, IntegerRangeExcludesTheUpperBound) {
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(random.range(3, 5));
    EXPECT_EQ(seen, (std::set<int>{3, 4}));
    seen.clear();
    // Ten values are possible, -2 to 7, so 2000 draws leave practically no chance of missing one.
    for (int i = 0; i < 2000; ++i) seen.insert(random.range(-2, 8));
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(*seen.begin(), -2);
    EXPECT_EQ(*seen.rbegin(), 7);
}

TEST(Random, EmptyIntegerRangeGivesTheLowerBound) {
    engine::Random random(7);
    EXPECT_EQ(random.range(4, 4), 4);
    // Reversed bounds count as an empty range too and give the first argument.
    EXPECT_EQ(random.range(4, 1), 4);
}

TEST(Random, FullIntegerRangeStaysInRange) {
    engine::Random random(3);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int; computing it as a
        // signed difference would overflow.
        const int v = random.range(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX);
    }
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    engine::Random random(11);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.range(-0.7f, 0.1f);
        ASSERT_GE(v, -0.7f);
        ASSERT_LE(v, 0.1f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The range is 0.8 wide, so about 250 of the 20000 draws fall within 0.01 of either end.
    EXPECT_LT(lo, -0.69f);
    EXPECT_GT(hi, 0.09f);
}

// Seeds whose first draw is the very top or bottom of the generator's range.
constexpr std::uint64_t kSeedTopDraw = 3138459;
constexpr std::uint64_t kSeedBottomDraw = 134316199;

TEST(Random, FloatRangeReachesBothEndsExactly) {
    engine::Random random(kSeedTopDraw);
    EXPECT_EQ(random.value(), 1.0f);
    for (auto [lo, hi] : {std::pair{-0.7f, 0.1f}, {-2.2f, -0.3f}, {0.1f, 0.7f}}) {
        // A draw advances the generator, so the seed is set again before each range to get the
        // extreme draw once more.
        random.setSeed(kSeedTopDraw);
        // Compared exactly: in float, lo + (hi - lo) can miss hi by a rounding step, so the top
        // draw must still land on hi itself.
        EXPECT_EQ(random.range(lo, hi), hi);
        random.setSeed(kSeedBottomDraw);
        EXPECT_EQ(random.range(lo, hi), lo);
    }
}

TEST(Random, SameSeedSameSequence) {
    engine::Random a(42), b(42), c(43);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 20; ++i) {
        sa.push_back(a.range(0, 1000));
        sb.push_back(b.range(0, 1000));
        sc.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    a.setSeed(42);
    EXPECT_EQ(a.seed(), 42u);
    // Twenty draws were taken since construction, so matching the first one shows that setting the
    // seed restarts the sequence.
    EXPECT_EQ(a.range(0, 1000), sa[0]);
}

TEST(Random, SeededDrawsArePinned) {
    // Saved games and replays depend on these exact values on every platform.
    engine::Random random(42);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(random.range(0, 100));
    // Depends on the mapping from draw to range as well as on the generator, so a change to either
    // can break it.
    EXPECT_EQ(draws, (std::vector<int>{6, 24, 50, 62, 81, 28}));
}

TEST(Random, OnUnitSphereHasLengthOne) {
    engine::Random random(5);
    for (int i = 0; i < 100; ++i) EXPECT_NEAR(glm::length(random.onUnitSphere()), 1.0f, 1e-5f);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    // 0.5 goes down to 0 and 1.5 up to 2, since both results are even. For -0.5 a negative zero
    // would pass as well, because it compares equal to 0.
    const std::pair<float, float> cases[] = {{0.5f, 0},   {1.5f, 2},  {2.5f, 2},   {-0.5f, 0}, {-1.5f, -2},
                                             {-2.5f, -2}, {0.49f, 0}, {2.51f, 3},  {3.0f, 3},  {-0.51f, -1}};
    for (auto [in, out] : cases) {
        EXPECT_EQ(engine::roundHalfEven(in), out) << in;
        EXPECT_EQ(engine::roundHalfEvenToInt(in), int(out)) << in;
    }
}

}  // namespace
