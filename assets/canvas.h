// An RGB picture in floating point with the drawing operations the textures are made of,
// and its Windows bitmap form (24-bit, bottom-up, BI_RGB).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct Color {
    float r = 0, g = 0, b = 0;
};

Color mix(Color a, Color b, float t);
Color operator*(Color c, float k);
Color operator+(Color a, Color b);
Color rgb(int r, int g, int b);  // from 0-255 channels

class Canvas {
public:
    Canvas(int width, int height, Color fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Color& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Color& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Wrapping access, for seamless tiles.
    Color& wrap(int x, int y);

    // Blends `c` over the pixel with coverage `alpha` (0..1); outside the canvas is ignored.
    void blend(int x, int y, Color c, float alpha);
    void fillRect(float x0, float y0, float x1, float y1, Color c);
    // A filled circle with an anti-aliased edge.
    void fillCircle(float cx, float cy, float radius, Color c);

    // The 8-bit channels of a pixel, rounded and clamped.
    void bytes(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const;
    std::vector<uint8_t> bmp() const;

private:
    int width_, height_;
    std::vector<Color> pixels_;
};

// Writes the file, creating nothing else; false when it cannot be written.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeFile(const std::string& path, const std::string& text);

}  // namespace assets
