// The game's 34 textures, each drawn from noise, shapes and lettering.
#include "assets/textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "assets/det_math.h"
#include "assets/noise.h"

namespace assets {
namespace {

using Shader = std::function<Color(float x, float y)>;

Canvas paint(int width, int height, const Shader& shader) {
    Canvas c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) c.at(x, y) = shader(static_cast<float>(x), static_cast<float>(y));
    return c;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float smooth(float e0, float e1, float v) {
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
float fract(float v) { return v - std::floor(v); }

// Area-averaged resize: lettering is drawn at the shape it has on screen, then fitted into
// the power-of-two texture.
Canvas resized(const Canvas& src, int width, int height) {
    Canvas dst(width, height);
    const float sx = static_cast<float>(src.width()) / width, sy = static_cast<float>(src.height()) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color sum;
            float total = 0;
            const float x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            for (int j = static_cast<int>(y0); j < std::min(src.height(), static_cast<int>(std::ceil(y1))); ++j)
                for (int i = static_cast<int>(x0); i < std::min(src.width(), static_cast<int>(std::ceil(x1))); ++i) {
                    const float w = (std::min(x1, i + 1.0f) - std::max(x0, float(i))) * (std::min(y1, j + 1.0f) - std::max(y0, float(j)));
                    sum = sum + src.at(i, j) * w;
                    total += w;
                }
            dst.at(x, y) = sum * (1.0f / total);
        }
    return dst;
}

// Composites a mask in one colour over the canvas at (ox, oy).
void stamp(Canvas& c, const Mask& m, int ox, int oy, const std::function<Color(int x, int y)>& color) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) c.blend(ox + x, oy + y, color(x, y), m.at(x, y));
}

// --- the garden -----------------------------------------------------------------------------

Canvas grass() {
    return paint(256, 256, [](float x, float y) {
        const float broad = fbm(x / 64, y / 64, 4, 3, 11);
        const float blades = hash01(static_cast<int>(x), static_cast<int>(y), 0, 12);
        const float streak = fbm(x / 8, y / 32, 32, 2, 13);
        Color c = mix(rgb(58, 110, 38), rgb(104, 150, 52), broad);
        c = mix(c, rgb(40, 84, 28), blades * 0.35f);
        return mix(c, rgb(130, 170, 70), smooth(0.6f, 0.9f, streak) * 0.4f);
    });
}

Canvas hedge() {
    return paint(256, 256, [](float x, float y) {
        const float leaves = fbm(x / 6, y / 6, 42, 3, 21);
        const float clumps = fbm(x / 40, y / 40, 6, 2, 22);
        const float dark = smooth(0.35f, 0.6f, leaves);
        Color c = mix(rgb(18, 46, 18), rgb(52, 98, 36), dark);
        c = mix(c, rgb(88, 130, 48), smooth(0.7f, 0.85f, leaves) * 0.6f);
        return c * (0.8f + 0.35f * clumps);
    });
}

Canvas dirt() {
    return paint(256, 256, [](float x, float y) {
        const float n = fbm(x / 24, y / 24, 10, 4, 31);
        const float pebble = hash01(static_cast<int>(x / 3), static_cast<int>(y / 3), 0, 32);
        Color c = mix(rgb(78, 52, 32), rgb(120, 86, 56), n);
        if (pebble > 0.96f) c = mix(c, rgb(150, 130, 110), 0.6f);
        // A few flowers in the beds.
        const float flower = hash01(static_cast<int>(x / 16), static_cast<int>(y / 16), 1, 33);
        const float fx = fract(x / 16) - 0.5f, fy = fract(y / 16) - 0.5f;
        if (flower > 0.8f && fx * fx + fy * fy < 0.05f)
            c = flower > 0.9f ? rgb(220, 60, 70) : rgb(240, 210, 70);
        return c;
    });
}

// Irregular paving stones with mortar lines.
Canvas path() {
    return paint(256, 256, [](float x, float y) {
        const float row = std::floor(y / 32);
        const float offset = fract(row * 0.5f) * 32 + 0;
        const float col = std::floor((x + offset) / 42);
        const float lx = fract((x + offset) / 42), ly = fract(y / 32);
        const float edge = std::min(std::min(lx, 1 - lx) * 42, std::min(ly, 1 - ly) * 32);
        const float tone = hash01(static_cast<int>(col), static_cast<int>(row), 0, 41);
        const float grain = fbm(x / 5, y / 5, 51, 2, 42);
        Color stone = mix(rgb(176, 160, 136), rgb(206, 192, 168), tone) * (0.88f + 0.2f * grain);
        return mix(rgb(110, 100, 86), stone, smooth(1.0f, 2.5f, edge));
    });
}

Canvas concrete() {
    return paint(256, 256, [](float x, float y) {
        const float n = fbm(x / 32, y / 32, 8, 4, 51);
        const float speck = hash01(static_cast<int>(x), static_cast<int>(y), 0, 52);
        Color c = mix(rgb(170, 168, 160), rgb(204, 202, 194), n) * (0.95f + 0.1f * speck);
        // Expansion joints every 128 texels.
        const float jx = std::min(fract(x / 128), 1 - fract(x / 128)) * 128;
        const float jy = std::min(fract(y / 128), 1 - fract(y / 128)) * 128;
        return c * (0.75f + 0.25f * smooth(0.5f, 1.5f, std::min(jx, jy)));
    });
}

Canvas marble() {
    return paint(256, 256, [](float x, float y) {
        const float turbulence = fbm(x / 48, y / 48, 5, 5, 61);
        const float veins = std::fabs(static_cast<float>(detSin((x / 256 * 3 + y / 256 * 2 + turbulence * 4) * kPi)));
        Color c = mix(rgb(240, 236, 228), rgb(226, 220, 210), fbm(x / 16, y / 16, 16, 2, 62));
        c = mix(c, rgb(150, 140, 140), (1 - smooth(0.0f, 0.08f, veins)) * 0.7f);
        return mix(c, rgb(196, 184, 176), (1 - smooth(0.0f, 0.3f, veins)) * 0.3f);
    });
}

// Planks along x with grain; `dark` for the stained wood.
Canvas wood(bool dark) {
    return paint(256, 256, [dark](float x, float y) {
        const float plank = std::floor(y / 32);
        const float shift = hash01(static_cast<int>(plank), 0, 0, 71) * 256;
        const float grain = fbm((x + shift) / 64, y / 3, 4, 3, 72 + static_cast<uint32_t>(plank));
        const float rings = fract(grain * 6);
        const float tone = hash01(static_cast<int>(plank), 1, 0, 73);
        Color light = dark ? rgb(112, 70, 42) : rgb(190, 140, 88);
        Color deep = dark ? rgb(70, 40, 24) : rgb(140, 94, 52);
        Color c = mix(light, deep, smooth(0.3f, 0.9f, rings) * 0.7f) * (0.9f + 0.2f * tone);
        const float seam = std::min(fract(y / 32), 1 - fract(y / 32)) * 32;
        const float butt = std::min(fract((x + shift) / 128), 1 - fract((x + shift) / 128)) * 128;
        return c * (0.55f + 0.45f * smooth(0.3f, 1.3f, std::min(seam, butt)));
    });
}

// Courses of brick for the garden walls.
Canvas wall() {
    return paint(256, 256, [](float x, float y) {
        const float course = std::floor(y / 16);
        const float bx = (x + fract(course * 0.5f) * 32) / 32;
        const float lx = fract(bx), ly = fract(y / 16);
        const float edge = std::min(std::min(lx, 1 - lx) * 32, std::min(ly, 1 - ly) * 16);
        const float tone = hash01(static_cast<int>(std::floor(bx)), static_cast<int>(course), 0, 81);
        const float grit = fbm(x / 4, y / 4, 64, 2, 82);
        const Color brick = mix(rgb(150, 70, 48), rgb(188, 104, 70), tone) * (0.85f + 0.25f * grit);
        return mix(rgb(196, 188, 170), brick, smooth(0.8f, 1.8f, edge));
    });
}

// Cream stucco with stone quoins, for the pavilion.
Canvas wall2() {
    return paint(256, 256, [](float x, float y) {
        const float n = fbm(x / 20, y / 20, 12, 4, 91);
        Color c = mix(rgb(222, 206, 172), rgb(238, 226, 198), n);
        const float ly = fract(y / 64);
        const float band = std::min(ly, 1 - ly) * 64;
        return c * (0.82f + 0.18f * smooth(0.5f, 2.0f, band));
    });
}

Canvas rope() {
    return paint(64, 64, [](float x, float y) {
        const float twist = fract((x + y) / 16);
        const float strand = 0.5f + 0.5f * static_cast<float>(detSin(twist * 2 * kPi));
        const float fibre = hash01(static_cast<int>(x), static_cast<int>(y), 0, 101);
        return mix(rgb(120, 94, 58), rgb(214, 186, 130), strand) * (0.85f + 0.2f * fibre);
    });
}

Canvas bronze() {
    return paint(128, 128, [](float x, float y) {
        const float n = fbm(x / 16, y / 16, 8, 4, 111);
        const float patina = smooth(0.55f, 0.75f, fbm(x / 24, y / 24, 5, 3, 112));
        Color c = mix(rgb(120, 76, 34), rgb(200, 150, 80), n);
        return mix(c, rgb(70, 140, 120), patina * 0.6f);
    });
}

Canvas redPaint() {
    return paint(128, 128, [](float x, float y) {
        const float n = fbm(x / 12, y / 12, 11, 3, 121);
        const float chip = smooth(0.78f, 0.8f, fbm(x / 20, y / 20, 6, 3, 122));
        return mix(mix(rgb(170, 26, 24), rgb(206, 44, 36), n), rgb(200, 196, 190), chip * 0.8f);
    });
}

// Shingles for the pavilion roof.
Canvas roof() {
    return paint(256, 256, [](float x, float y) {
        const float row = std::floor(y / 24);
        const float lx = fract((x + fract(row * 0.5f) * 24) / 24), ly = fract(y / 24);
        const float tone = hash01(static_cast<int>((x + fract(row * 0.5f) * 24) / 24), static_cast<int>(row), 0, 131);
        Color c = mix(rgb(84, 52, 40), rgb(128, 76, 52), tone);
        const float edge = std::min(std::min(lx, 1 - lx) * 24, (1 - ly) * 24);
        return c * (0.6f + 0.4f * smooth(0.5f, 2.0f, edge)) * (0.8f + 0.2f * ly);
    });
}

Canvas glass() {
    return paint(128, 128, [](float x, float y) {
        const float streak = 0.5f + 0.5f * static_cast<float>(detSin((x * 0.7f + y) / 128 * 2 * kPi));
        Color c = mix(rgb(70, 110, 140), rgb(150, 190, 214), streak * 0.6f + (1 - y / 128) * 0.3f);
        // Mullions at the edges of the pane.
        const float edge = std::min(std::min(x, 127 - x), std::min(y, 127 - y));
        return mix(rgb(236, 236, 230), c, smooth(3.0f, 5.0f, edge));
    });
}

// The sky dome: u around, v from the zenith (0) to just below the horizon (1).
Canvas sky() {
    return paint(512, 256, [](float x, float y) {
        const float v = y / 256;
        Color c = mix(rgb(86, 128, 222), rgb(153, 178, 255), smooth(0.0f, 0.75f, v));
        c = mix(c, rgb(214, 226, 250), smooth(0.7f, 0.95f, v));
        const float clouds = fbm(x / 64, y / 32, 8, 5, 141);
        const float cover = smooth(0.55f, 0.8f, clouds) * smooth(0.1f, 0.5f, v) * (1 - smooth(0.85f, 0.98f, v));
        return mix(c, rgb(250, 250, 252), cover * 0.85f);
    });
}

// The distant panorama: wooded hills and a few town roofs, grass at the foot.
Canvas background() {
    return paint(1024, 256, [](float x, float y) {
        const float u = x / 1024;
        const float far = 0.45f + 0.12f * fbm(u * 6, 0.5f, 6, 4, 151);
        const float near = 0.6f + 0.12f * fbm(u * 12, 1.5f, 12, 4, 152);
        const float treeline = near - 0.05f * fbm(u * 96, 2.5f, 96, 2, 153);
        const float v = y / 256;
        Color sky = mix(rgb(160, 186, 250), rgb(214, 226, 250), smooth(0.2f, 0.6f, v));
        if (v < far) return sky;
        Color c = mix(rgb(112, 140, 150), rgb(84, 118, 104), smooth(far, far + 0.15f, v));  // hazy hills
        if (v > treeline) {
            const float leaves = fbm(x / 6, y / 6, 171, 3, 155);
            c = mix(rgb(40, 74, 40), rgb(72, 110, 52), leaves);
        }
        if (v > 0.88f) c = mix(c, rgb(70, 118, 44), smooth(0.88f, 0.95f, v));
        return c;
    });
}

// --- the pool --------------------------------------------------------------------------------

// Small square tiles: `base` with a darker band of `band` every `rows` tiles.
Canvas tiles(Color base, Color grout, Color band, int tile, int bandEvery, uint32_t seed) {
    return paint(256, 256, [=](float x, float y) {
        const int tx = static_cast<int>(x) / tile, ty = static_cast<int>(y) / tile;
        const float lx = fract(x / tile), ly = fract(y / tile);
        const float edge = std::min(std::min(lx, 1 - lx), std::min(ly, 1 - ly)) * tile;
        const float tone = hash01(tx, ty, 0, seed);
        Color c = (bandEvery && ty % bandEvery == 0) ? band : base;
        c = c * (0.9f + 0.15f * tone);
        return mix(grout, c, smooth(0.6f, 1.6f, edge));
    });
}

// The pool floor: pale tiles with dark lane lines along z.
Canvas floorTiles() {
    Canvas c = tiles(rgb(150, 206, 220), rgb(226, 232, 232), rgb(150, 206, 220), 16, 0, 161);
    for (int y = 0; y < 256; ++y)
        for (int x = 112; x < 144; ++x) c.at(x, y) = mix(c.at(x, y), rgb(20, 44, 110), 0.85f);
    for (int x = 96; x < 160; ++x)
        for (int y = 0; y < 16; ++y) c.at(x, y) = mix(c.at(x, y), rgb(20, 44, 110), 0.85f);
    return c;
}

// How far (x, y) lies from the nearest border of its cell, in cell widths, on `cells` by
// `cells` cells round jittered points tiling the square of side `size`: 0 on a border.
float cellBorder(float x, float y, float size, int cells, uint32_t seed) {
    const float cx = x / size * cells, cy = y / size * cells;
    const int ix = static_cast<int>(std::floor(cx)), iy = static_cast<int>(std::floor(cy));
    const auto point = [&](int gx, int gy, float& px, float& py) {
        const int wx = (gx % cells + cells) % cells, wy = (gy % cells + cells) % cells;
        px = gx + 0.15f + 0.7f * hash01(wx, wy, 0, seed);
        py = gy + 0.15f + 0.7f * hash01(wx, wy, 1, seed);
    };
    float ax = 0, ay = 0, nearest = 1e9f;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            float px, py;
            point(ix + dx, iy + dy, px, py);
            const float d = (cx - px) * (cx - px) + (cy - py) * (cy - py);
            if (d < nearest) {
                nearest = d;
                ax = px;
                ay = py;
            }
        }
    // The border with each other point is the line half-way between it and the nearest.
    float border = 1e9f;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            float bx, by;
            point(ix + dx, iy + dy, bx, by);
            const float ex = bx - ax, ey = by - ay, length = std::sqrt(ex * ex + ey * ey);
            if (length < 1e-4f) continue;
            border = std::min(border, ((ax + bx) * 0.5f - cx) * ex / length + ((ay + by) * 0.5f - cy) * ey / length);
        }
    return border;
}

// The water, one texture on every 10-unit quad of the rippling mesh. With the sky reflected
// (WATER1) the reflection shows the waves. Without it (WATER2) the light cannot: the mesh's
// normals barely change its lighting, which stays at full. What shows the waves there is the
// texture riding the moving vertices, so WATER2 carries a coarse net of bright caustic lines,
// three cells to a quad and a few pixels on screen, which the ripples visibly bend and shift.
Canvas water(bool reflective) {
    return paint(256, 256, [reflective](float x, float y) {
        const float ripple = fbm(x / 32, y / 32, 8, 4, 171);
        Color deep = reflective ? rgb(70, 120, 150) : rgb(34, 96, 140);
        Color shallow = reflective ? rgb(120, 170, 190) : rgb(70, 146, 180);
        const Color light = rgb(210, 240, 250);
        if (reflective) {
            const float caustic = 1 - std::fabs(fbm(x / 20, y / 20, 13, 3, 172) * 2 - 1);
            return mix(mix(deep, shallow, ripple), light, smooth(0.82f, 0.95f, caustic) * 0.5f);
        }
        const float border = cellBorder(x, y, 256, 3, 173);
        const float strength = 0.55f + 0.45f * fbm(x / 64, y / 64, 4, 2, 174);
        return mix(mix(deep, shallow, ripple), light, (1 - smooth(0.02f, 0.09f, border)) * strength);
    });
}

// --- the bricks, the ball, the bat -------------------------------------------------------------

// A brick's face: a colour, a pattern and a bevelled rim; farther rows look heavier.
Canvas block(int kind) {
    static const Color kBase[6] = {rgb(250, 214, 84), rgb(110, 200, 90), rgb(70, 150, 230),
                                   rgb(160, 96, 210), rgb(232, 112, 44), rgb(150, 156, 170)};
    const Color base = kBase[kind];
    return paint(128, 64, [kind, base](float x, float y) {
        const float n = fbm(x / 16, y / 16, 8, 3, 181 + static_cast<uint32_t>(kind));
        Color c = base * (0.85f + 0.25f * n);
        const float u = x / 128, v = y / 64;
        switch (kind) {
            case 0: break;  // plain
            case 1:  // diagonal stripes
                if (fract((x + y) / 24) < 0.35f) c = c * 0.8f;
                break;
            case 2:  // a diamond
                if (std::fabs(u - 0.5f) * 2 + std::fabs(v - 0.5f) < 0.55f) c = mix(c, rgb(230, 240, 255), 0.45f);
                break;
            case 3:  // two rows of dots
                if ((fract(x / 16) - 0.5f) * (fract(x / 16) - 0.5f) + (fract(y / 32) - 0.5f) * (fract(y / 32) - 0.5f) < 0.06f)
                    c = mix(c, rgb(250, 220, 255), 0.6f);
                break;
            case 4:  // brick bands
                if (fract(y / 21.3f) < 0.15f || (fract(y / 21.3f) < 1 && fract((x + std::floor(y / 21.3f) * 16) / 32) < 0.08f))
                    c = c * 0.6f;
                break;
            default: {  // riveted steel plate with a cross
                const float cross = std::min(std::fabs(u - v * 2 + 0.5f), std::fabs(u + v * 2 - 1.5f));
                if (cross < 0.06f) c = c * 0.7f;
                const float rx = std::min(x - 8, 120 - x), ry = std::min(y - 8, 56 - y);
                if ((std::fabs(rx) < 3 || std::fabs(ry) < 3) && fract(x / 16) < 0.25f && fract(y / 16) < 0.25f) c = rgb(230, 232, 240);
                break;
            }
        }
        const float edge = std::min(std::min(x, 127 - x), std::min(y, 63 - y));
        if (edge < 4) c = c * (edge < 2 ? 0.55f : 1.25f);
        return c;
    });
}

// The ball: signal red with a white band at its equator, so that it stands out from the pale
// water and from every brick; a few darker seams keep it from looking flat.
const Color kBallRed = rgb(218, 30, 34);
const Color kBallBand = rgb(248, 248, 250);
const Color kBallLine = rgb(24, 28, 70);
constexpr float kBandHalf = 0.08f, kLineHalf = 0.1f;  // in v, from the equator

Canvas ball() {
    return paint(128, 128, [](float x, float y) {
        const float fromEquator = std::fabs(y / 128 - 0.5f);
        if (fromEquator < kBandHalf) return kBallBand;
        if (fromEquator < kLineHalf) return kBallLine;
        Color c = kBallRed * (0.92f + 0.16f * fbm(x / 16, y / 16, 8, 2, 191));
        if (std::fabs(fract(x / 32) - 0.5f) < 0.04f) c = c * 0.8f;
        return c;
    });
}

// The bat: blue with a white stripe and a gold line, no red, so that the red ball resting on
// it stands apart.
Canvas bat() {
    return paint(128, 64, [](float x, float y) {
        Color c = mix(rgb(30, 60, 150), rgb(60, 110, 210), y / 64);
        if (std::fabs(y - 32) < 5) c = rgb(240, 240, 250);
        if (std::fabs(y - 32) < 2) c = rgb(250, 196, 40);
        const float edge = std::min(std::min(x, 127 - x), std::min(y, 63 - y));
        return edge < 3 ? c * 0.6f : c;
    });
}

// --- the overlays ---------------------------------------------------------------------------

const Color kHudFill = rgb(255, 248, 200);
const Color kHudFillLow = rgb(255, 214, 110);
const Color kHudEdge = rgb(26, 22, 8);

// One cell of lettering in the HUD style: bold pale yellow strokes in a dark rim on black. The
// HUD is blended over the scene, usually as texel times texel plus scene times scene: the rim
// and the black then darken what lies behind to its square, and only bright, thick strokes
// stay light enough to read over pale stone once the texture is shrunk to a dozen pixels.
void hudText(Canvas& c, const Font& font, const std::string& text, int x, int y, int w, int h, float size) {
    const Mask glyphs = font.text(text, size, w, h);
    const Mask fill = glyphs.grown(size / 32);
    stamp(c, glyphs.grown(size / 32 + std::max(1.0f, size / 14)), x, y, [](int, int) { return kHudEdge; });
    stamp(c, fill, x, y, [&](int, int py) { return mix(kHudFill, kHudFillLow, static_cast<float>(py) / h); });
}

Canvas digits(const Font& font) {
    // Drawn at the shape of ten 16 x 15 cells, four times over, then fitted into 512 x 64.
    Canvas c(640, 60);
    for (int d = 0; d < 10; ++d) hudText(c, font, std::string(1, static_cast<char>('0' + d)), d * 64, 0, 64, 60, 68);
    return resized(c, 512, 64);
}

Canvas cameras(const Font& font) {
    // Four cells shown 40 x 15 each: a camera pictogram and the number.
    Canvas c(4 * 128, 48);
    for (int i = 0; i < 4; ++i) {
        const int x = i * 128;
        // A film camera seen from the side: a body with its lens cone toward the scene.
        c.fillRect(x + 8, 12, x + 44, 38, kHudEdge);
        c.fillRect(x + 11, 15, x + 41, 35, kHudFill);
        for (int k = 0; k <= 14; ++k) {
            const float h = 4 + k * 0.7f;
            c.fillRect(x + 42 + k, 25 - h - 1.5f, x + 43 + k, 25 + h + 1.5f, kHudEdge);
            c.fillRect(x + 42 + k, 25 - h, x + 43 + k, 25 + h, kHudFill);
        }
        hudText(c, font, std::string(1, static_cast<char>('1' + i)), x + 62, 0, 64, 48, 52);
    }
    return resized(c, 256, 64);
}

Canvas life() {
    // A little ball, as the ball in play looks: the band lies where the equator crosses the
    // ball's face, its white kept bright so that it reads over any scenery.
    const float band = static_cast<float>(detSin(kBandHalf * kPi)), line = static_cast<float>(detSin(kLineHalf * kPi));
    Canvas c(64, 60);
    c.fillCircle(32, 30, 27, kHudEdge);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = (x + 0.5f - 32) / 25, dy = (y + 0.5f - 30) / 25;
            const float r2 = dx * dx + dy * dy;
            if (r2 > 1) continue;
            const float nz = std::sqrt(1 - r2);
            const float light = clamp01(0.25f + 0.75f * (-0.4f * dx - 0.5f * dy + 0.77f * nz));
            const float across = std::fabs(dy);
            Color lit = across < band ? kBallBand * (0.92f + 0.1f * light)
                        : across < line ? kBallLine
                                        : kBallRed * (0.45f + 0.7f * light);
            const float highlight = smooth(0.88f, 0.99f, light);
            c.blend(x, y, mix(lit, rgb(255, 255, 255), highlight), clamp01((1 - r2) * 25));
        }
    return resized(c, 64, 64);
}

Canvas paused(const Font& font) {
    // White letters in a dark rim: over the pale pool the rim darkens the water to its square
    // and the letters stay white (see hudText).
    Canvas c(256, 96);
    const Mask text = font.text("PAUSED", 64, 256, 96, 1.05f);
    stamp(c, text.grown(7), 0, 0, [](int, int) { return rgb(8, 14, 40); });
    stamp(c, text.grown(4), 0, 0, [](int, int) { return rgb(20, 40, 96); });
    stamp(c, text.grown(1), 0, 0, [](int, int y) { return mix(rgb(255, 255, 255), rgb(226, 236, 255), y / 96.0f); });
    return resized(c, 256, 64);
}

// The title: gold letters with a navy rim on pure black, which is keyed away, and under it in
// white how to start; no texel of the lettering is pure black.
Canvas logo(const Font& font) {
    Canvas c(1024, 120);
    const Mask title = font.text("Tidra Zandor", 88, 1024, 88, 1.3f);
    stamp(c, title.grown(6), 3, 3, [](int, int) { return rgb(8, 10, 24); });  // shadow
    stamp(c, title.grown(4), 0, 0, [](int, int) { return rgb(18, 30, 86); });
    stamp(c, title, 0, 0, [](int, int y) {
        const float t = y / 88.0f;
        return t < 0.5f ? mix(rgb(255, 246, 190), rgb(255, 204, 70), t * 2) : mix(rgb(255, 170, 40), rgb(230, 100, 30), (t - 0.5f) * 2);
    });
    const int hintTop = 82;
    const Mask hint = font.text("Space or click to play", 30, 1024, 120 - hintTop, 1.1f);
    stamp(c, hint.grown(4), 2, hintTop + 2, [](int, int) { return rgb(8, 10, 24); });
    stamp(c, hint.grown(3), 0, hintTop, [](int, int) { return rgb(18, 30, 86); });
    stamp(c, hint, 0, hintTop, [](int, int y) { return mix(rgb(255, 255, 255), rgb(200, 224, 255), y / 40.0f); });
    Canvas fitted = resized(c, 1024, 128);
    // Whatever came out non-black stays visible: lift any texel that rounds to pure black but
    // carries lettering to the darkest visible navy, and make the rest exactly black.
    for (int y = 0; y < fitted.height(); ++y)
        for (int x = 0; x < fitted.width(); ++x) {
            Color& p = fitted.at(x, y);
            const float most = std::max(p.r, std::max(p.g, p.b));
            if (most < 0.5f / 255) p = Color{};
            else if (most < 1.5f / 255) p = rgb(0, 0, 2);
        }
    return fitted;
}

}  // namespace

std::vector<TextureFile> makeTextures(const Font& bold) {
    std::vector<TextureFile> t;
    const auto add = [&](const char* name, Canvas image) { t.push_back({name, std::move(image)}); };
    add("PAUSED.bmp", paused(bold));
    add("LIFE.bmp", life());
    add("CAMERAS.bmp", cameras(bold));
    add("DIGITS.bmp", digits(bold));
    add("LOGO.bmp", logo(bold));
    add("BAT.bmp", bat());
    add("FLOOR.bmp", floorTiles());
    add("WATER1.bmp", water(true));
    add("WATER2.bmp", water(false));
    add("BALL.bmp", ball());
    add("ARENA2.bmp", tiles(rgb(60, 120, 180), rgb(210, 220, 226), rgb(30, 60, 120), 16, 8, 201));
    add("ARENA3.bmp", tiles(rgb(70, 150, 200), rgb(214, 226, 232), rgb(24, 60, 130), 16, 6, 202));
    for (int k = 0; k < 6; ++k) {
        const std::string name = "BLOCK" + std::to_string(k + 1) + ".bmp";
        t.push_back({name, block(k)});
    }
    add("MARBLE.bmp", marble());
    add("PATH.bmp", path());
    add("CONCRETE.bmp", concrete());
    add("GRASS.bmp", grass());
    add("WOOD.bmp", wood(false));
    add("WOOD2.bmp", roof());
    add("SKY.bmp", sky());
    add("WALL.bmp", wall());
    add("WALL2.bmp", wall2());
    add("BRONZE.bmp", bronze());
    add("GLASS.bmp", glass());
    add("HEDGE.bmp", hedge());
    add("BACKGROUND.bmp", background());
    add("REDPAINT.bmp", redPaint());
    add("ROPE.bmp", rope());
    add("DIRT.bmp", dirt());
    return t;
}

}  // namespace assets
