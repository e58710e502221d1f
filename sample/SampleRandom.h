#pragma once
// The sample's random numbers: xoshiro256** seeded through splitmix64, and
// normal deviates by Marsaglia's polar method of our own, so a seed gives
// the same numbers with every standard library. A stream is forked by a salt, so
// each security and each day draws from its own stream and the order in
// which they are generated changes nothing.

#include <cstdint>

class SampleRandom {
public:
    explicit SampleRandom(std::uint64_t seed);

    // An independent stream of this one's seed and the salts.
    SampleRandom Fork(std::uint64_t salt, std::uint64_t salt2 = 0) const;

    std::uint64_t Next();
    // [0, 1).
    double Uniform();
    // [low, high).
    double Between(double low, double high);
    // 0 to count - 1; 0 for a count below 1.
    int Below(int count);
    bool Chance(double probability);
    // Standard normal; each pair of calls shares one logarithm.
    double Normal();

private:
    std::uint64_t seed_;
    std::uint64_t state_[4];
    double spare_ = 0;
    bool hasSpare_ = false;
};
