// An RGB picture and its Windows bitmap form.
#include "assets/canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace assets {

// Holds colours as unclamped float channels and turns them into 24-bit bitmap bytes. The fill
// routines work out how much of each pixel a shape covers and pass that to blend, which does the
// clipping and mixing. Rounding to 8 bits waits until bmp calls bytes for each pixel, so repeated
// blends do not pile up rounding error.
Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Color operator*(Color c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

Canvas::Canvas(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

// The remainder keeps the sign of the dividend, so at width 256 an x of -1 stays -1 and then
// becomes 255. Both dimensions must be nonzero.
Color& Canvas::wrap(int x, int y) {
    x %= width_;
    y %= height_;
    if (x < 0) x += width_;
    if (y < 0) y += height_;
    return at(x, y);
}

void Canvas::blend(int x, int y, Color c, float alpha) {
    // fillCircle relies on this clipping, since its loops may run past the edges and at does no
    // bounds check.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    Color& p = at(x, y);
    p = mix(p, c, std::min(alpha, 1.0f));
}

void Canvas::fillRect(float x0, float y0, float x1, float y1, Color c) {
    for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < std::min(height_, static_cast<int>(std::ceil(y1))); ++y)
        for (int x = std::max(0, static_cast<int>(std::floor(x0))); x < std::min(width_, static_cast<int>(std::ceil(x1))); ++x) {
            // Coverage is the overlap in x times the overlap in y: with x0 = 2.25 and x1 = 5,
            // column 2 gets 0.75.
            const float cover = std::clamp(std::min(x + 1.0f, x1) - std::max(float(x), x0), 0.0f, 1.0f) *
                                std::clamp(std::min(y + 1.0f, y1) - std::max(float(y), y0), 0.0f, 1.0f);
            blend(x, y, c, cover);
        }
}

void Canvas::fillCircle(float cx, float cy, float radius, Color c) {
    for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
        for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The edge fades over one pixel: at radius 10, coverage is 1 at distance 9.5, 0.5 at
            // 10 and 0 at 10.5.
            blend(x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
        }
}

void Canvas::bytes(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const {
    const Color& c = at(x, y);
    const auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    r = q(c.r);
    g = q(c.g);
    b = q(c.b);
}

std::vector<uint8_t> Canvas::bmp() const {
    // Rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16.
    const uint32_t stride = (static_cast<uint32_t>(width_) * 3 + 3) & ~3u;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(height_);
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    // Shifting out the low byte first gives little-endian fields on any host.
    const auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(54 + imageBytes);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<uint32_t>(width_));
    u32(static_cast<uint32_t>(height_));
    u16(1);
    u16(24);
    u32(0);
    u32(imageBytes);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // A positive height in the header means the bottom row comes first.
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            uint8_t r, g, b;
            bytes(x, y, r, g, b);
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
        }
        for (uint32_t pad = static_cast<uint32_t>(width_) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool writeFile(const std::string& path, const std::string& text) {
    // The binary stream keeps line endings exactly as they are in the text.
    return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace assets
