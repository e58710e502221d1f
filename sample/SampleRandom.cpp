/*
 * Generates the sample's random streams. The constructor fills the state from the seed, Next
 * advances it, and Between, Below, Chance and Normal draw through Uniform, so the order of calls
 * on one object decides what they return.
 */
#include "sample/SampleRandom.h"

#include <cmath>

namespace {

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

}  // namespace

SampleRandom::SampleRandom(std::uint64_t seed) : seed_(seed) {
    std::uint64_t mix = seed;
    for (std::uint64_t& word : state_) word = SplitMix(mix);
}

SampleRandom SampleRandom::Fork(std::uint64_t salt, std::uint64_t salt2) const {
    // Mixes from seed_, not state_, so a fork is the same however many numbers were drawn before
    // it.
    std::uint64_t mix = seed_ ^ (salt * 0xD1B54A32D192ED03ULL);
    const std::uint64_t first = SplitMix(mix);
    mix ^= salt2 * 0x8CB92BA72F3D8DD7ULL;
    return SampleRandom(first ^ SplitMix(mix));
}

std::uint64_t SampleRandom::Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t shifted = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

// The top 53 bits fill a double's precision exactly, so the largest result stays below 1.
double SampleRandom::Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

double SampleRandom::Between(double low, double high) { return low + (high - low) * Uniform(); }

int SampleRandom::Below(int count) {
    if (count < 1) return 0;
    return static_cast<int>(Uniform() * count);
}

bool SampleRandom::Chance(double probability) { return Uniform() < probability; }

double SampleRandom::Normal() {
    // The second deviate of the last pair is handed out without drawing.
    if (hasSpare_) {
        hasSpare_ = false;
        return spare_;
    }
    double u = 0;
    double v = 0;
    double s = 0;
    // Points outside the unit circle are redrawn, and so is the centre, where the logarithm of 0
    // is not finite.
    do {
        u = 2 * Uniform() - 1;
        v = 2 * Uniform() - 1;
        s = u * u + v * v;
    } while (s >= 1 || s == 0);
    const double scale = std::sqrt(-2 * std::log(s) / s);
    spare_ = v * scale;
    hasSpare_ = true;
    return u * scale;
}
