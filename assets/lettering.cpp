// Lettering from a TrueType font through stb_truetype.
#include "assets/lettering.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace assets {

// Every output pixel looks at the square of source pixels within `r` of it, so the cost grows with
// the square of the radius. The size stays the same: an outline that reaches past the border is
// cut off.
Mask Mask::grown(float radius) const {
    Mask out{width, height, std::vector<float>(alpha.size(), 0.0f)};
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // The half pixel gives the pen a soft edge: with radius 2, a source pixel at
                    // distance 1 counts fully, at 2 by half, at 2.24 by 0.26 and from 2.5 on not
                    // at all.
                    const float pen = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
                    // The maximum, not a sum, keeps the result within 0..1 however many source
                    // pixels overlap.
                    best = std::max(best, at(x + dx, y + dy) * pen);
                }
            out.alpha[static_cast<size_t>(y) * width + x] = best;
        }
    return out;
}

bool Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves `data_` empty, which the return line tests before
    // stb_truetype reads any bytes. The former font is replaced even when loading fails.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Used only to check the file. stbtt_fontinfo points into the font bytes, so text and
    // textWidth each set up their own from `data_`, and load must have succeeded before them.
    stbtt_fontinfo info;
    return !data_.empty() && stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
}

float Font::textWidth(const std::string& text, float pixelHeight) const {
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    float x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&info, text[i], &advance, &bearing);
        x += advance * scale;
        // Kerning belongs to a pair, so nothing is added after the last character.
        if (i + 1 < text.size()) x += scale * stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]);
    }
    return x;
}

Mask Font::text(const std::string& text, float pixelHeight, int width, int height, float stretchX) const {
    Mask mask{width, height, std::vector<float>(static_cast<size_t>(width) * height, 0.0f)};
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Centre the capitals and digits: their height is about 0.73 of the ascent in DejaVu.
    int x0, y0, x1, y1;
    stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1);
    // Font units count upwards from the baseline, so the top of the 'H' box is the height of a
    // capital.
    const float capHeight = y1 * scale;
    // With a height of 64 and capitals of 30 the baseline is row 47, and the capitals fill 17 to
    // 47. A whole row lets the glyphs be drawn with no vertical shift.
    const float baseline = std::floor(height * 0.5f + capHeight * 0.5f);
    // Negative when the text is wider than the mask; the pixels that fall outside are skipped
    // below.
    float pen = std::floor((width - textWidth(text, pixelHeight) * stretchX) * 0.5f);
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        // The fraction of the pen goes to the rasteriser, so the spacing of letters is not rounded
        // to whole pixels.
        const float shift = pen - std::floor(pen);
        int bx0, by0, bx1, by1;
        stbtt_GetCodepointBitmapBoxSubpixel(&info, c, scale * stretchX, scale, shift, 0, &bx0, &by0, &bx1, &by1);
        const int gw = bx1 - bx0, gh = by1 - by0;
        // A space has an empty box: nothing is drawn, but the pen still advances.
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> glyph(static_cast<size_t>(gw) * gh);
            stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale * stretchX, scale, shift, 0, c);
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    const int px = static_cast<int>(std::floor(pen)) + bx0 + x, py = static_cast<int>(baseline) + by0 + y;
                    if (px < 0 || py < 0 || px >= width || py >= height) continue;
                    float& a = mask.alpha[static_cast<size_t>(py) * width + px];
                    // Boxes of neighbouring glyphs can overlap, so coverage is added, up to 1,
                    // instead of overwritten.
                    a = std::min(1.0f, a + glyph[static_cast<size_t>(y) * gw + x] / 255.0f);
                }
        }
        pen += advance * scale * stretchX;
        if (i + 1 < text.size())
            pen += scale * stretchX * stbtt_GetCodepointKernAdvance(&info, c, static_cast<unsigned char>(text[i + 1]));
    }
    return mask;
}

}  // namespace assets
