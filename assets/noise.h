// Repeatable pseudo-random numbers and tileable value noise, from integer hashing only.
#pragma once

#include <cstdint>

namespace assets {

// A hash of up to three integers and a seed, uniform in [0, 1).
float hash01(int x, int y, int z, uint32_t seed);

// Smooth value noise on a lattice of `period` cells per side, tiling with that period;
// result in [0, 1).
float valueNoise(float x, float y, int period, uint32_t seed);

// Sum of `octaves` noise layers, each twice the frequency and half the weight; tiles with
// `period` (which doubles with each octave); result about [0, 1).
float fbm(float x, float y, int period, int octaves, uint32_t seed);

// A small linear congruential stream for placing things.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    float next();                       // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return static_cast<int>(next() * static_cast<float>(n)) % n; }

private:
    uint32_t state_;
};

}  // namespace assets
