/*
 * Tests the pair type and the dictionary keyed by two values. Together they pin down that the
 * order of the pair matters, that adding refuses an existing key while setting overwrites it, and
 * that removal of an absent key is harmless.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/Dictionary.h"

namespace {

struct Field {
    int id;
};

TEST(Tuple, ComparesBothItemsInOrder) {
    const auto a = Tuple<>::Create(1, std::string("x"));
    static_assert(std::is_same_v<decltype(a), const Tuple<int, std::string>>);
    EXPECT_EQ(a, (Tuple<int, std::string>(1, "x")));
    EXPECT_FALSE(Tuple<>::Create(1, 2) == Tuple<>::Create(2, 1));
    const std::hash<Tuple<int, int>> hash;
    // Unequal hashes are not required for correctness, but they show that the hash takes the order
    // of the items into account.
    EXPECT_NE(hash(Tuple<>::Create(1, 2)), hash(Tuple<>::Create(2, 1)));
}

TEST(Dictionary, KeysArePairsInOrder) {
    Field f{1};
    Dictionary<int, int, Field*> fields;
    fields.Add(2, 3, &f);
    EXPECT_TRUE(fields.ContainsKey(2, 3));
    EXPECT_FALSE(fields.ContainsKey(3, 2));
    EXPECT_FALSE(fields.ContainsKey(-1, 0));
    EXPECT_EQ(fields.Item(2, 3), &f);
    EXPECT_THROW(fields.Item(3, 2), std::out_of_range);
}

TEST(Dictionary, SetReplacesAddRefusesDuplicates) {
    Field a{1}, b{2}, c{3};
    Dictionary<int, int, Field*> fields;
    fields.Add(0, 0, &a);
    fields.Item(0, 0, &b);
    EXPECT_EQ(fields.Item(0, 0), &b);
    EXPECT_THROW(fields.Add(0, 0, &c), std::invalid_argument);
    // The refused Add must leave the stored value untouched.
    EXPECT_EQ(fields.Item(0, 0), &b);
    fields.Item(4, -1, &c);  // set also inserts
    EXPECT_EQ(fields.Count(), 2);
}

TEST(Dictionary, RemovingAnAbsentPairChangesNothing) {
    Field a{1};
    Dictionary<int, int, Field*> fields;
    fields.Add(1, 1, &a);
    fields.Remove(5, 5);
    EXPECT_EQ(fields.Count(), 1);
    fields.Remove(1, 1);
    EXPECT_FALSE(fields.ContainsKey(1, 1));
    EXPECT_TRUE(fields.empty());
}

TEST(Dictionary, IteratesEveryEntry) {
    Dictionary<int, int, int> grid;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) grid.Add(i, j, i * 10 + j);
    int sum = 0;
    for (const auto& [key, value] : grid) {
        EXPECT_EQ(value, key.Item1 * 10 + key.Item2);
        sum += value;
    }
    // The values are 0 to 2, 10 to 12 and 20 to 22: 3 + 33 + 63 = 99. Skipping or repeating a
    // nonzero entry would change the sum.
    EXPECT_EQ(sum, 99);
}

}  // namespace
