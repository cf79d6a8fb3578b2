#pragma once

#include <stdexcept>
#include <unordered_map>

#include "core/Tuple.h"

// A hash map keyed by a pair of values, with the two keys passed separately:
// Fields.ContainsKey(row, column). Everything a hash map offers (size,
// iteration in unspecified order) comes with it. Pointer values are held,
// not owned.
template <class TKey1, class TKey2, class TValue>
class Dictionary : public std::unordered_map<Tuple<TKey1, TKey2>, TValue> {
    using Map = std::unordered_map<Tuple<TKey1, TKey2>, TValue>;

public:
    // The value under (key1, key2); std::out_of_range when absent.
    TValue& Item(const TKey1& key1, const TKey2& key2) { return Map::at(Tuple<>::Create(key1, key2)); }
    const TValue& Item(const TKey1& key1, const TKey2& key2) const { return Map::at(Tuple<>::Create(key1, key2)); }
    // Stores under (key1, key2), replacing what was there.
    void Item(const TKey1& key1, const TKey2& key2, TValue value) {
        Map::insert_or_assign(Tuple<>::Create(key1, key2), std::move(value));
    }

    // Inserts; std::invalid_argument when the pair is present (the old value stays).
    void Add(const TKey1& key1, const TKey2& key2, TValue value) {
        if (!Map::try_emplace(Tuple<>::Create(key1, key2), std::move(value)).second)
            throw std::invalid_argument("duplicate key");
    }

    void Remove(const TKey1& key1, const TKey2& key2) { Map::erase(Tuple<>::Create(key1, key2)); }

    bool ContainsKey(const TKey1& key1, const TKey2& key2) const {
        return Map::find(Tuple<>::Create(key1, key2)) != Map::end();
    }

    int Count() const { return static_cast<int>(Map::size()); }
};
