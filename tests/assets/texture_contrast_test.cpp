// What the player must tell apart in the generated textures: the ball against the pool as the
// game blends the water over the floor, the waves on water without reflections, and the title
// banner's two lines of lettering.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/assets/generated_mesh.h"

namespace {

constexpr double kPi = 3.14159265358979;

struct Rgb {
    double r, g, b;  // 0 to 1
};

struct Lab {
    double l, a, b;
};

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// CIE L*a*b* of an sRGB colour (D65 white).
Lab lab(Rgb c) {
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                 z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double colourDistance(Rgb p, Rgb q) {
    const Lab a = lab(p), b = lab(q);
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

class GeneratedTexels : public FakeDevice {
protected:
    // The texels of a texture file's first level, row by row, as the game's loader reads them.
    std::vector<Rgb> texels(const std::string& file, UINT& width, UINT& height) {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileExA(device, runFile(file).c_str(), 0, 0, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED,
                                               D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0, nullptr, nullptr, &texture),
                  D3D_OK)
            << file;
        std::vector<Rgb> out;
        if (!texture) return out;
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        width = desc.Width;
        height = desc.Height;
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x) {
                uint32_t p;
                std::memcpy(&p, static_cast<BYTE*>(locked.pBits) + y * locked.Pitch + 4 * x, 4);
                out.push_back({((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0});
            }
        texture->UnlockRect(0);
        texture->Release();
        return out;
    }
    // The mean colour of a flat texture.
    Rgb mean(const std::string& file) {
        UINT w = 0, h = 0;
        return weightedMean(texels(file, w, h), [](size_t) { return 1.0; });
    }
    // The mean colour of a ball wrapped in the texture (rows from the top pole to the bottom
    // one, columns round it) as a camera sees it from `elevation` radians above the horizon:
    // each texel weighted by the area it covers on the picture.
    Rgb ballSeenFrom(const std::string& file, double elevation) {
        UINT w = 0, h = 0;
        const std::vector<Rgb> t = texels(file, w, h);
        return weightedMean(t, [&](size_t i) {
            const double theta = kPi * (static_cast<double>(i / w) + 0.5) / h, phi = 2 * kPi * (static_cast<double>(i % w) + 0.5) / w;
            const double facing = std::cos(theta) * std::sin(elevation) + std::sin(theta) * std::sin(phi) * std::cos(elevation);
            return std::sin(theta) * std::max(0.0, facing);
        });
    }
    template <typename Weight>
    static Rgb weightedMean(const std::vector<Rgb>& t, Weight weight) {
        Rgb sum{0, 0, 0};
        double total = 1e-9;
        for (size_t i = 0; i < t.size(); ++i) {
            const double k = weight(i);
            sum = {sum.r + k * t[i].r, sum.g + k * t[i].g, sum.b + k * t[i].b};
            total += k;
        }
        return {sum.r / total, sum.g / total, sum.b / total};
    }
};

TEST_F(GeneratedTexels, TheBallStandsOutFromThePoolUnderEveryBlend) {
    // In flight the ball is a dozen pixels across, its texture averaged to one colour, seen
    // from 30 to 80 degrees above by the four cameras. The pool round it is the water drawn
    // over the tiled floor: with both colour blends the device offers, water times water plus
    // floor times floor; without them the water alone.
    const Rgb floor = mean("textures/FLOOR.bmp");
    const auto squaredSum = [](Rgb w, Rgb f) {
        return Rgb{std::min(1.0, w.r * w.r + f.r * f.r), std::min(1.0, w.g * w.g + f.g * f.g),
                   std::min(1.0, w.b * w.b + f.b * f.b)};
    };
    for (const double degrees : {30.0, 55.0, 80.0}) {
        const Rgb ball = ballSeenFrom("textures/BALL.bmp", degrees * kPi / 180);
        for (const char* water : {"textures/WATER1.bmp", "textures/WATER2.bmp"}) {
            const Rgb w = mean(water);
            const struct {
                const char* blend;
                Rgb pool;
            } cases[] = {{"colour blends", squaredSum(w, floor)}, {"opaque water", w}};
            for (const auto& c : cases)
                EXPECT_GT(colourDistance(ball, c.pool), 60.0)
                    << degrees << " degrees, " << water << ", " << c.blend << ": the ball (" << ball.r << ", " << ball.g
                    << ", " << ball.b << ") against the pool (" << c.pool.r << ", " << c.pool.g << ", " << c.pool.b << ")";
        }
    }
}

TEST_F(GeneratedTexels, TheWaterWithoutReflectionsKeepsAPatternAtTheSizeItIsDrawn) {
    // Without the sky's reflection only the texture shows the waves, riding the moving mesh:
    // each 10-unit quad carries the whole texture and covers some 16 pixels near the bat. Shrunk
    // to that size the texture must keep lines and patches the waves can bend, not average out
    // to one flat colour.
    UINT w = 0, h = 0;
    const std::vector<Rgb> t = texels("textures/WATER2.bmp", w, h);
    ASSERT_EQ(w % 16, 0u);
    ASSERT_EQ(h % 16, 0u);
    const UINT bw = w / 16, bh = h / 16;
    std::vector<double> light;
    for (UINT by = 0; by < 16; ++by)
        for (UINT bx = 0; bx < 16; ++bx) {
            double sum = 0;
            for (UINT y = by * bh; y < (by + 1) * bh; ++y)
                for (UINT x = bx * bw; x < (bx + 1) * bw; ++x) sum += lab(t[y * w + x]).l;
            light.push_back(sum / (bw * bh));
        }
    double mean = 0, spread = 0;
    for (double l : light) mean += l / light.size();
    for (double l : light) spread += (l - mean) * (l - mean) / light.size();
    EXPECT_GT(std::sqrt(spread), 6.5) << "lightness spread across the shrunk texture, mean " << mean;
}

TEST_F(GeneratedTexels, TheBannerHasALineUnderTheTitle) {
    // The title and, under it, the smaller line that says how to start, each a band of rows
    // with lettering between rows of the keyed black.
    UINT w = 0, h = 0;
    const std::vector<Rgb> t = texels("textures/LOGO.bmp", w, h);
    struct Band {
        UINT top, bottom, left, right;
    };
    std::vector<Band> bands;
    bool inside = false;
    for (UINT y = 0; y < h; ++y) {
        UINT left = w, right = 0;
        for (UINT x = 0; x < w; ++x) {
            const Rgb& c = t[y * w + x];
            if (c.r + c.g + c.b > 0) left = std::min(left, x), right = std::max(right, x);
        }
        if (left > right) {
            inside = false;
            continue;
        }
        if (!inside) bands.push_back({y, y, left, right});
        inside = true;
        Band& b = bands.back();
        b = {b.top, y, std::min(b.left, left), std::max(b.right, right)};
    }
    ASSERT_EQ(bands.size(), 2u) << "the title and one line under it";
    const UINT titleHeight = bands[0].bottom - bands[0].top, lineHeight = bands[1].bottom - bands[1].top;
    EXPECT_LT(lineHeight, titleHeight) << "the line is smaller than the title";
    EXPECT_GT(lineHeight, h / 6) << "the line is large enough to read on a 64-pixel banner";
    EXPECT_GT(bands[1].right - bands[1].left, w / 4) << "the line runs across a good part of the banner";
}

}  // namespace
