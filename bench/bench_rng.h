// The random numbers of the term-library benchmarks: a xorshift generator, cheap enough not to
// weigh on what is measured, with a fixed start so that every run measures the same data.
#pragma once

#include <cstdint>

namespace bench {

struct Rng {
    std::uint64_t state;

    explicit Rng(std::uint64_t seed = 0x9e3779b97f4a7c15ull) : state(seed) {}

    /// A number below `bound`.
    unsigned next(unsigned bound) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<unsigned>(state % bound);
    }
};

}  // namespace bench
