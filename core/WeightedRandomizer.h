#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/scene/Engine.h"

// Picks one key of a map with a probability proportional to its integer
// weight. The map is held by reference: later changes show in later picks.
// Draws come from the engine's seeded generator, so seeded runs repeat; only
// without an engine does each key type fall back to a generator of its own.
// WeightedRandomizer<>::From(weights) builds one with the key type inferred.
template <class T = void>
class WeightedRandomizer {
public:
    explicit WeightedRandomizer(const std::map<T, int>& weights) : _weights(&weights) {}
    // The weights are held by reference, so a temporary map would dangle.
    explicit WeightedRandomizer(const std::map<T, int>&& weights) = delete;

    // One key, drawn by weight; the heaviest key when every weight is 0.
    // The map must hold at least one key (std::logic_error otherwise).
    T TakeOne() const {
        const std::vector<std::pair<T, int>> sorted = Sort(*_weights);
        if (sorted.empty()) throw std::logic_error("WeightedRandomizer::TakeOne needs at least one key");
        std::int64_t total = 0;
        for (const auto& entry : sorted) total += entry.second;
        std::int64_t roll = total > 0 ? draw(total) : 0;
        T result = sorted.back().first;
        for (const auto& [key, weight] : sorted) {
            if (roll < weight) {
                result = key;
                break;
            }
            roll -= weight;
        }
        return result;
    }

    // The (key, weight) pairs in ascending order of weight.
    static std::vector<std::pair<T, int>> Sort(const std::map<T, int>& weights) {
        std::vector<std::pair<T, int>> list(weights.begin(), weights.end());
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return list;
    }

private:
    // Uniform in [0, total).
    static std::int64_t draw(std::int64_t total) {
        if (engine::Engine::exists()) {
            engine::Random& random = engine::Engine::current().random();
            if (total <= INT32_MAX) return random.range(0, static_cast<int>(total));
            // Sums beyond an int: reject the uneven tail of the 64-bit draws.
            const std::uint64_t span = static_cast<std::uint64_t>(total);
            const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
            std::uint64_t bits;
            do {
                bits = random.next64();
            } while (bits >= limit);
            return static_cast<std::int64_t>(bits % span);
        }
        return std::uniform_int_distribution<std::int64_t>(0, total - 1)(_random());
    }

    static std::mt19937_64& _random() {
        static std::mt19937_64 generator{std::random_device{}()};
        return generator;
    }

    const std::map<T, int>* _weights;
};

template <>
class WeightedRandomizer<void> {
public:
    WeightedRandomizer() = delete;

    template <class R>
    static WeightedRandomizer<R> From(const std::map<R, int>& spawnRate) {
        return WeightedRandomizer<R>(spawnRate);
    }
    template <class R>
    static WeightedRandomizer<R> From(const std::map<R, int>&& spawnRate) = delete;
};
