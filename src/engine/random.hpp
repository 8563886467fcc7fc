#pragma once
// The one seeded random source of a run (`--seed`). Uniform integers in a half-open range,
// the same sequence for the same seed on every platform.
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    // Uniform integer r with lo <= r < hi; lo when the range is empty.
    int range(int lo, int hi);

private:
    uint64_t next();
    uint64_t s_[4]{};
};

}  // namespace eng
