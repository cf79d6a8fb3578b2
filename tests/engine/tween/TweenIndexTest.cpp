/*
 * Checks the index that maps a tween key to the head of its list, using only setHead, head, size
 * and clear. Where many keys are live, a std::map is changed in step with the index and serves as
 * the truth: expectMatches then looks up each key of a fixed set, absent ones included, and
 * compares sizes. Setting a key to kNone is how the tests remove it, so there is no separate erase
 * call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "engine/tween/TweenIndex.h"

using namespace engine;

namespace {

// The second handle field is fixed at 1, so two of these keys differ only by n.
TweenId objectKey(std::uint32_t n) { return TweenId::of(HandleId{n, 1}); }

// Every key of `universe` reads as `reference` says (kNone when absent).
void expectMatches(const TweenIndex& index, const std::vector<TweenId>& universe,
                   const std::map<std::size_t, std::uint32_t>& reference) {
    // The reference is keyed by position in `universe`, not by the TweenId itself, so std::map
    // needs no ordering for TweenId.
    for (std::size_t k = 0; k < universe.size(); ++k) {
        const auto it = reference.find(k);
        ASSERT_EQ(index.head(universe[k]), it == reference.end() ? TweenIndex::kNone : it->second) << "key " << k;
    }
    // The lookups can't see an entry left behind under a key outside `universe`, or one stored
    // twice; the size can.
    EXPECT_EQ(index.size(), reference.size());
}

}  // namespace

TEST(TweenIndex, ObjectAndValueKeysOfTheSameNumberAreDifferentKeys) {
    TweenIndex index(16);
    const TweenId asObject = objectKey(5);
    // Built from the raw number of asObject, so the two keys share their value and differ only in
    // kind.
    const TweenId asValue(asObject.value());
    index.setHead(asObject, 1);
    EXPECT_EQ(index.head(asValue), TweenIndex::kNone);
    index.setHead(asValue, 2);
    EXPECT_EQ(index.head(asObject), 1u);
    EXPECT_EQ(index.head(asValue), 2u);
    index.setHead(asObject, TweenIndex::kNone);
    EXPECT_EQ(index.head(asObject), TweenIndex::kNone);
    EXPECT_EQ(index.head(asValue), 2u);
}

TEST(TweenIndex, SettingAKeyAgainReplacesItsHeadAndRemovingAnAbsentKeyDoesNothing) {
    TweenIndex index(16);
    index.setHead(TweenId(std::uint64_t(7)), 3);
    index.setHead(TweenId(std::uint64_t(7)), 9);
    // Key 8 was never set. The size of 1 below shows that this stored no entry for it, and that
    // the second set of key 7 added none either.
    index.setHead(TweenId(std::uint64_t(8)), TweenIndex::kNone);
    EXPECT_EQ(index.head(TweenId(std::uint64_t(7))), 9u);
    EXPECT_EQ(index.size(), 1u);
}

// A small table kept near half full: long probe chains, and every removal
// shifts entries back across them. Any break in a chain loses a key.
TEST(TweenIndex, RandomSetsAndRemovalsInACrowdedTableMatchAMap) {
    std::vector<TweenId> universe;
    // 32 numbers in both kinds give 64 keys: the value key of n sits at position 2n, the object
    // key at 2n + 1.
    for (std::uint32_t n = 0; n < 32; ++n) {
        universe.push_back(TweenId(std::uint64_t(n)));
        universe.push_back(objectKey(n));
    }
    TweenIndex index(16);
    std::map<std::size_t, std::uint32_t> reference;
    // The fixed seed makes a failing step come back on each run.
    std::mt19937 random(12345);
    for (int step = 0; step < 20000; ++step) {
        const std::size_t k = random() % universe.size();
        // At most 8 live keys in 16 entries: the table never grows here.
        if (reference.count(k) || reference.size() >= 8) {
            // With 8 keys live, k may be absent; then both calls have nothing to remove, which
            // must leave the other keys alone.
            index.setHead(universe[k], TweenIndex::kNone);
            reference.erase(k);
        } else {
            const std::uint32_t head = random() % 1000;
            index.setHead(universe[k], head);
            reference[k] = head;
        }
        if (step % 97 == 0) expectMatches(index, universe, reference);
    }
    // The last step, 19999, is not a multiple of 97, so the end state needs its own check.
    expectMatches(index, universe, reference);
}

TEST(TweenIndex, GrowsPastItsStartingCapacityKeepingEveryKey) {
    std::vector<TweenId> universe;
    for (std::uint32_t n = 0; n < 3000; ++n) universe.push_back(n % 2 ? objectKey(n) : TweenId(std::uint64_t(n)));
    TweenIndex index(4);
    std::map<std::size_t, std::uint32_t> reference;
    for (std::size_t k = 0; k < universe.size(); ++k) {
        // The head equals the position, so a key that took over another's head during growth reads
        // as a wrong number.
        index.setHead(universe[k], static_cast<std::uint32_t>(k));
        reference[k] = static_cast<std::uint32_t>(k);
    }
    expectMatches(index, universe, reference);
    // Takes out positions 0, 3, ... 2997, which is 1000 keys, and leaves 2000 that must still be
    // found.
    for (std::size_t k = 0; k < universe.size(); k += 3) {
        index.setHead(universe[k], TweenIndex::kNone);
        reference.erase(k);
    }
    expectMatches(index, universe, reference);
    index.clear();
    reference.clear();
    expectMatches(index, universe, reference);
}
