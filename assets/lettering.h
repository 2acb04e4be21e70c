// Lettering from a TrueType font: anti-aliased coverage masks of a line of text.
#pragma once

#include <string>
#include <vector>

namespace assets {

// Coverage 0..1 per pixel.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> alpha;
    float at(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f : alpha[static_cast<size_t>(y) * width + x];
    }
    // The mask grown by `radius` pixels (a round pen), for outlines.
    Mask grown(float radius) const;
};

class Font {
public:
    // Loads the font file; false when it cannot be read or is not a font.
    bool load(const std::string& path);

    // The text at `pixelHeight` (ascent to descent) in a mask of the given size, centred in
    // it; `stretchX` widens (>1) or narrows (<1) the glyphs.
    Mask text(const std::string& text, float pixelHeight, int width, int height, float stretchX = 1.0f) const;
    // Width in pixels of the text at that height.
    float textWidth(const std::string& text, float pixelHeight) const;

private:
    std::vector<unsigned char> data_;
};

}  // namespace assets
