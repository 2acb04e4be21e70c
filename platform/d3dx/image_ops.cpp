// Colour key, resampling, mip levels and texel formats for the texture loader.
#include "platform/d3dx/image_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace d3dx {
namespace {

// Works on 32-bit ARGB images on their way into a texture: keying colours out, changing size, and
// packing texels into a device format. resample and nextMipLevel pick one of four private
// resamplers by the low byte of the filter, and each of those builds a new image and leaves its
// source alone. applyColorKey edits in place and tests for exact equality, so it belongs before
// any filtering, which would blend the key colour into its neighbours. writeTexels comes last and
// reduces the channels, with bytesPerTexel giving the texel size its rows must allow for.
uint32_t channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Area-weighted resampling: each destination texel averages the source texels it covers, in
// proportion to the overlap. Halving a side averages exactly two texels, (a+b+c+d+2)/4.
Image resampleArea(const Image& src, uint32_t width, uint32_t height) {
    Image dst;
    dst.width = width;
    dst.height = height;
    dst.pixels.resize(static_cast<size_t>(width) * height);
    // In units where a source texel is `width` long, destination texel x covers
    // [x * src.width, (x + 1) * src.width).
    struct Span {
        uint32_t first;
        std::vector<uint64_t> weights;
    };
    // Lists, for one axis, the source texels under each destination texel and their overlaps, all
    // in integers. Going from 3 to 2, texel 0 covers [0, 3) and gets weights 2 and 1 from source
    // texels 0 and 1; texel 1 covers [3, 6) and gets 1 and 2 from source texels 1 and 2.
    const auto spans = [](uint32_t from, uint32_t to) {
        std::vector<Span> result(to);
        for (uint32_t d = 0; d < to; ++d) {
            const uint64_t begin = static_cast<uint64_t>(d) * from, end = begin + from;
            Span& span = result[d];
            span.first = static_cast<uint32_t>(begin / to);
            for (uint64_t s = span.first; s * to < end; ++s) {
                const uint64_t lo = std::max(begin, s * to), hi = std::min(end, (s + 1) * to);
                span.weights.push_back(hi - lo);
            }
        }
        return result;
    };
    const std::vector<Span> xs = spans(src.width, width), ys = spans(src.height, height);
    // The weights of a span add up to the source side, so the products of row and column weights
    // add up to this area for every destination texel. One divisor therefore serves them all, and
    // a flat colour comes out unchanged.
    const uint64_t total = static_cast<uint64_t>(src.width) * src.height;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            std::array<uint64_t, 4> sum{};
            for (size_t j = 0; j < ys[y].weights.size(); ++j)
                for (size_t i = 0; i < xs[x].weights.size(); ++i) {
                    const uint64_t w = ys[y].weights[j] * xs[x].weights[i];
                    const uint32_t texel = src.at(xs[x].first + static_cast<uint32_t>(i), ys[y].first + static_cast<uint32_t>(j));
                    // Channel 0 is alpha and 3 is blue, the argument order of pack. Alpha does not
                    // weight the colours, so a keyed texel, being 0 throughout, pulls the average
                    // towards black as well as towards transparent.
                    for (int c = 0; c < 4; ++c) sum[c] += w * channel(texel, 24 - 8 * c);
                }
            // Adding half the divisor rounds to nearest. The result cannot pass 255, which matters
            // because pack does not mask its arguments.
            const auto average = [&](int c) { return static_cast<uint32_t>((sum[c] + total / 2) / total); };
            dst.at(x, y) = pack(average(0), average(1), average(2), average(3));
        }
    return dst;
}

// Nearest texel; `centred` samples at texel centres, else at the top-left corner (so halving
// takes the texel at (2x, 2y)).
Image resamplePoint(const Image& src, uint32_t width, uint32_t height, bool centred) {
    Image dst;
    dst.width = width;
    dst.height = height;
    dst.pixels.resize(static_cast<size_t>(width) * height);
    // Shrinking 4 to 2, the centred form picks texels 1 and 3, as 1 * 4 / 4 = 1 and 3 * 4 / 4 = 3;
    // the corner form picks 0 and 2. The products are 64-bit so that large sides cannot overflow.
    const auto pick = [centred](uint32_t d, uint32_t from, uint32_t to) {
        const uint64_t s = centred ? (2ull * d + 1) * from / (2ull * to) : static_cast<uint64_t>(d) * from / to;
        return static_cast<uint32_t>(std::min<uint64_t>(s, from - 1));
    };
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            dst.at(x, y) = src.at(pick(x, src.width, width), pick(y, src.height, height));
    return dst;
}

// Blends the four texels around each sample point. It reads no more than two per axis however far
// the image shrinks, so a strong reduction skips texels that resampleArea would count.
Image resampleLinear(const Image& src, uint32_t width, uint32_t height) {
    Image dst;
    dst.width = width;
    dst.height = height;
    dst.pixels.resize(static_cast<size_t>(width) * height);
    // Maps a texel centre to two source neighbours and the share of the second. Growing 2 to 4,
    // the positions are -0.25, 0.25, 0.75 and 1.25; the clamp turns the outer two into 0 and 1, so
    // the edges repeat the border texel.
    const auto coordinate = [](uint32_t d, uint32_t from, uint32_t to, uint32_t& i0, uint32_t& i1, double& f) {
        const double s = std::clamp((d + 0.5) * from / to - 0.5, 0.0, static_cast<double>(from - 1));
        i0 = static_cast<uint32_t>(s);
        // At the last source texel both neighbours are the same one, which keeps the read inside
        // the image.
        i1 = std::min(i0 + 1, from - 1);
        f = s - i0;
    };
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t y0, y1;
        double fy;
        coordinate(y, src.height, height, y0, y1, fy);
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t x0, x1;
            double fx;
            coordinate(x, src.width, width, x0, x1, fx);
            uint32_t out[4];
            for (int c = 0; c < 4; ++c) {
                const int shift = 24 - 8 * c;
                const double top = channel(src.at(x0, y0), shift) * (1 - fx) + channel(src.at(x1, y0), shift) * fx;
                const double bottom = channel(src.at(x0, y1), shift) * (1 - fx) + channel(src.at(x1, y1), shift) * fx;
                out[c] = static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy));
            }
            dst.at(x, y) = pack(out[0], out[1], out[2], out[3]);
        }
    }
    return dst;
}

// Does no scaling: the overlapping top-left part is copied, a larger target keeps 0x00000000
// outside it, and a smaller one crops.
Image copyCorner(const Image& src, uint32_t width, uint32_t height) {
    Image dst;
    dst.width = width;
    dst.height = height;
    dst.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (uint32_t y = 0; y < std::min(height, src.height); ++y)
        for (uint32_t x = 0; x < std::min(width, src.width); ++x) dst.at(x, y) = src.at(x, y);
    return dst;
}

// 4x4 ordered dither thresholds, 0..15.
constexpr std::array<std::array<uint32_t, 4>, 4> kBayer{{{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

// An 8-bit value reduced to `bits` bits: rounded to nearest, or with an ordered dither.
uint32_t reduce(uint32_t value, int bits, uint32_t threshold) {
    const uint32_t max = (1u << bits) - 1;
    // The threshold must stay below 255, so that 0 stays 0 and 255 reaches exactly max. With 127
    // it rounds to nearest: 128 in 5 bits gives (128 * 31 + 127) / 255 = 16.
    return (value * max + threshold) / 255;
}

}  // namespace

void applyColorKey(Image& image, D3DCOLOR key) {
    if (key == 0) return;
    for (uint32_t& texel : image.pixels)
        if (texel == key) texel = 0;
}

Image resample(const Image& source, uint32_t width, uint32_t height, DWORD filter) {
    switch (filter & 0xFF) {
        case D3DX_FILTER_NONE: return copyCorner(source, width, height);
        case D3DX_FILTER_POINT: return resamplePoint(source, width, height, true);
        case D3DX_FILTER_LINEAR: return resampleLinear(source, width, height);
        // Takes TRIANGLE and BOX, and also any value that names no kind, such as the 0xFF left
        // from D3DX_DEFAULT.
        default: return resampleArea(source, width, height);
    }
}

// A 5 x 1 image gives 2 x 1, and 1 x 1 gives 1 x 1 again, so the caller has to end the chain
// itself. LINEAR shares the area path: when an even side is halved, a linear sample falls midway
// between two texels and is the same average.
Image nextMipLevel(const Image& source, DWORD filter) {
    const uint32_t width = std::max(1u, source.width / 2), height = std::max(1u, source.height / 2);
    switch (filter & 0xFF) {
        case D3DX_FILTER_NONE: return copyCorner(source, width, height);
        case D3DX_FILTER_POINT: return resamplePoint(source, width, height, false);
        default: return resampleArea(source, width, height);
    }
}

bool canWrite(D3DFORMAT format) { return bytesPerTexel(format) != 0; }

// Zero marks a format as unsupported, and canWrite relies on that. A format added here also needs
// a case in writeTexels, whose default returns without writing anything.
uint32_t bytesPerTexel(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8: return 4;
        case D3DFMT_R8G8B8: return 3;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4: return 2;
        default: return 0;
    }
}

void writeTexels(const Image& image, D3DFORMAT format, bool dither, uint8_t* bits, int pitch) {
    for (uint32_t y = 0; y < image.height; ++y) {
        // The signed offset lets a negative pitch walk the rows upwards in memory.
        uint8_t* row = bits + static_cast<ptrdiff_t>(y) * pitch;
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint32_t texel = image.at(x, y);
            const uint32_t a = channel(texel, 24), r = channel(texel, 16), g = channel(texel, 8), b = channel(texel, 0);
            // The dither thresholds run from 8 to 248 in steps of 16, inside the range reduce
            // needs. The pattern repeats every four texels in both directions.
            const uint32_t t = dither ? kBayer[y & 3][x & 3] * 16 + 8 : 127;
            uint16_t word = 0;
            switch (format) {
                case D3DFMT_A8R8G8B8:
                case D3DFMT_X8R8G8B8: {
                    // The unused byte is filled with 0xFF, so the texel also reads as opaque if
                    // its top byte is taken as alpha.
                    const uint32_t value = format == D3DFMT_X8R8G8B8 ? texel | 0xFF000000u : texel;
                    std::memcpy(row + 4 * x, &value, 4);
                    continue;
                }
                case D3DFMT_R8G8B8:
                    // Blue goes first, since D3DFMT_R8G8B8 is a little-endian 24-bit value with
                    // red in the top byte.
                    row[3 * x] = static_cast<uint8_t>(b);
                    row[3 * x + 1] = static_cast<uint8_t>(g);
                    row[3 * x + 2] = static_cast<uint8_t>(r);
                    continue;
                case D3DFMT_R5G6B5:
                    // Undithered, red 255, green 128 and blue 64 become 31, 32 and 8, which pack
                    // to 0xFC08.
                    word = static_cast<uint16_t>((reduce(r, 5, t) << 11) | (reduce(g, 6, t) << 5) | reduce(b, 5, t));
                    break;
                case D3DFMT_X1R5G5B5:
                    word = static_cast<uint16_t>(0x8000 | (reduce(r, 5, t) << 10) | (reduce(g, 5, t) << 5) | reduce(b, 5, t));
                    break;
                case D3DFMT_A1R5G5B5:
                    // One bit of alpha is a plain cut at 128, kept out of the dither so that the
                    // edge of a transparent area does not turn speckled.
                    word = static_cast<uint16_t>((a >= 128 ? 0x8000 : 0) | (reduce(r, 5, t) << 10) |
                                                 (reduce(g, 5, t) << 5) | reduce(b, 5, t));
                    break;
                case D3DFMT_A4R4G4B4:
                case D3DFMT_X4R4G4B4: {
                    const uint32_t alpha = format == D3DFMT_X4R4G4B4 ? 15 : reduce(a, 4, t);
                    word = static_cast<uint16_t>((alpha << 12) | (reduce(r, 4, t) << 8) | (reduce(g, 4, t) << 4) | reduce(b, 4, t));
                    break;
                }
                default: return;
            }
            std::memcpy(row + 2 * x, &word, 2);
        }
    }
}

}  // namespace d3dx
