// zandor-icon OUT_DIRECTORY: the programs' desktop icon, the ball on a round of pool water,
// as OUT_DIRECTORY/<n>x<n>/apps/zandor.png in the icon theme's sizes (RGBA, transparent
// around the round). Each size is drawn at its own resolution with 4 x 4 samples a pixel, so
// small sizes stay crisp; the same bytes come out on every run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "png_writer.h"

namespace {

constexpr std::array kSizes{16, 22, 24, 32, 48, 64, 128, 256};

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float smooth(float e0, float e1, float v) {
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
Rgba over(Rgba top, Rgba under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {};
    const auto channel = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

// One sample at (x, y) in the unit square, y down: the water round, then the ball on it.
Rgba sample(float x, float y) {
    Rgba out;
    const float wx = x - 0.5f, wy = y - 0.5f, wr = std::sqrt(wx * wx + wy * wy) / 0.48f;
    if (wr < 1) {
        // Deep blue at the rim, lighter toward the middle, with two ripple rings round the ball.
        const float ring = 0.5f + 0.5f * std::cos(wr * 26.0f);
        const float rings = wr > 0.55f && wr < 0.95f ? ring * 0.18f : 0;
        const float shade = 0.55f + 0.45f * (1 - wr) + rings;
        out = {0.10f * shade, 0.45f * shade, 0.78f * shade, 1};
        if (wr > 0.93f) out = {0.06f, 0.16f, 0.32f, 1};  // the pool's edge
    }
    // The ball, lit from the upper left like the ball in play: red with a white band edged in
    // navy.
    const float bx = (x - 0.5f) / 0.3f, by = (y - 0.46f) / 0.3f, r2 = bx * bx + by * by;
    if (r2 < 1) {
        const float nz = std::sqrt(1 - r2);
        const float light = clamp01(0.25f + 0.75f * (-0.4f * bx - 0.5f * by + 0.77f * nz));
        const float across = std::fabs(by);
        const float k = 0.45f + 0.7f * light, highlight = smooth(0.9f, 0.99f, light);
        Rgba ball = across < 0.25f   ? Rgba{0.97f * (0.92f + 0.1f * light), 0.97f * (0.92f + 0.1f * light), 0.98f * (0.92f + 0.1f * light), 1}
                    : across < 0.31f ? Rgba{0.09f, 0.11f, 0.27f, 1}
                                     : Rgba{0.85f * k, 0.12f * k, 0.13f * k, 1};
        ball = {ball.r + (1 - ball.r) * highlight, ball.g + (1 - ball.g) * highlight, ball.b + (1 - ball.b) * highlight, 1};
        if (r2 > 0.86f) ball = {0.10f, 0.09f, 0.04f, 1};  // dark rim, as on the HUD's balls
        out = over(ball, out);
    }
    return out;
}

std::vector<uint8_t> draw(int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    constexpr int kSub = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Premultiplied sums, so that partly covered edge pixels keep their colour.
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    const Rgba s = sample((x + (i + 0.5f) / kSub) / size, (y + (j + 0.5f) / kSub) / size);
                    r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
                }
            uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); };
            p[0] = a > 0 ? byte(r / a) : 0;
            p[1] = a > 0 ? byte(g / a) : 0;
            p[2] = a > 0 ? byte(b / a) : 0;
            p[3] = byte(a / (kSub * kSub));
        }
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zandor-icon OUT_DIRECTORY\n");
        return 2;
    }
    for (int size : kSizes) {
        const std::filesystem::path dir =
            std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const std::string file = (dir / "zandor.png").string();
        const std::vector<uint8_t> pixels = draw(size);
        if (error || !stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "zandor-icon: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
