// Repeatable pseudo-random numbers and tileable value noise.
#include "assets/noise.h"

#include <cmath>

namespace assets {

// The rotations between the xors make the order of x, y and z matter, so (1, 2) and (2, 1) hash
// apart; negative inputs simply wrap to unsigned.
float hash01(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Keeping the top 24 bits lets a float hold the value exactly, so the largest result is
    // 16777215 / 16777216, never 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float valueNoise(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const auto corner = [&](int cx, int cy) {
        cx %= period;
        cy %= period;
        // C++ remainders take the dividend's sign: with period 4, cell -1 stays -1 and is moved to
        // 3 here.
        if (cx < 0) cx += period;
        if (cy < 0) cy += period;
        return hash01(cx, cy, 0, seed);
    };
    const float a = corner(ix, iy), b = corner(ix + 1, iy), c = corner(ix, iy + 1), d = corner(ix + 1, iy + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float fbm(float x, float y, int period, int octaves, uint32_t seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * valueNoise(x, y, period, seed + static_cast<uint32_t>(o) * 101u);
        total += weight;
        x *= 2;
        y *= 2;
        // Doubling the period along with x and y keeps each octave tiling over the same original
        // square.
        period *= 2;
        weight *= 0.5f;
    }
    // Dividing by the summed weights, 0.875 for three octaves, restores the full range; octaves
    // must be at least 1.
    return sum / total;
}

float Random::next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

}  // namespace assets
