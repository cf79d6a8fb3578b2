#pragma once

#include <cstddef>
#include <functional>
#include <utility>

// A pair of values compared and hashed by both members (the key of Dictionary).
// Tuple<>::Create(a, b) builds one with the types inferred.
template <class T1 = void, class T2 = void>
struct Tuple {
    T1 Item1;
    T2 Item2;

    Tuple(T1 item1, T2 item2) : Item1(std::move(item1)), Item2(std::move(item2)) {}
    bool operator==(const Tuple&) const = default;
};

template <>
struct Tuple<void, void> {
    Tuple() = delete;

    template <class T1, class T2>
    static Tuple<T1, T2> Create(T1 item1, T2 item2) {
        return Tuple<T1, T2>(std::move(item1), std::move(item2));
    }
};

template <class T1, class T2>
struct std::hash<Tuple<T1, T2>> {
    std::size_t operator()(const Tuple<T1, T2>& t) const noexcept {
        // Boost's mix: (1, 2) and (2, 1) land apart.
        std::size_t seed = std::hash<T1>{}(t.Item1);
        seed ^= std::hash<T2>{}(t.Item2) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
        return seed;
    }
};
