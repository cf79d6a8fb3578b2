#pragma once

#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace engine {

// The game's one random source. Every draw in game code goes through the
// engine's instance, so a seed fixes a whole playthrough.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }

    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Uniform integer in [min, max): the upper bound is excluded. Returns min
    // when the range is empty.
    int range(int min, int max);
    // Uniform real number in [min, max]: both ends included.
    float range(float min, float max);
    // Uniform in [0, 1].
    float value();
    // A uniformly distributed point on the unit sphere.
    glm::vec3 onUnitSphere();
    // Raw 64 random bits (for seeding other generators).
    std::uint64_t next64() { return generator_(); }

private:
    std::uint64_t seed_ = 1;
    std::mt19937_64 generator_;
};

// Rounds to the nearest whole number, halves to the even neighbour
// (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2).
float roundHalfEven(float value);
int roundHalfEvenToInt(float value);

}  // namespace engine
