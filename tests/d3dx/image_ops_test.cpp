// Colour key, resampling, mip levels and texel formats.
#include "platform/d3dx/image_ops.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using d3dx::Image;

// Tests the image operations on tiny images with hand-computed results. The `image` helper builds
// the ARGB input; colour key, mip levels and resampling are then compared pixel by pixel, and
// texel writing is compared in the bytes it leaves in a caller's buffer. The pixel count must
// equal width times height, which the helper does not check.
Image image(uint32_t width, uint32_t height, std::vector<uint32_t> pixels) {
    Image i;
    i.width = width;
    i.height = height;
    i.pixels = std::move(pixels);
    return i;
}

TEST(ImageOps, ColourKeyMatchesAll32BitsAndTurnsThemTransparentBlack) {
    Image i = image(5, 1, {0xFF000000, 0xFF000001, 0x00000000, 0xFE000000, 0xFF000000});
    // 0xFE000000 differs from the key in alpha alone and must survive, as must the black that is
    // off by one in blue.
    d3dx::applyColorKey(i, 0xFF000000);
    EXPECT_EQ(i.pixels, (std::vector<uint32_t>{0x00000000, 0xFF000001, 0x00000000, 0xFE000000, 0x00000000}));
    Image untouched = image(2, 1, {0x00000000, 0xFF000000});
    d3dx::applyColorKey(untouched, 0);
    EXPECT_EQ(untouched.pixels, (std::vector<uint32_t>{0x00000000, 0xFF000000})) << "key 0 keys nothing";
}

TEST(ImageOps, BoxMipAveragesEachTwoByTwoBlockRoundingToNearest) {
    // Channels chosen so that each block's sum ends in ...1, ...2 and ...3 over four.
    const Image top = image(4, 2, {0xFF000000, 0xFF010101, 0x00FFFFFF, 0xFF808080,
                                   0xFF000001, 0xFF000102, 0x00FFFFFF, 0x00000000});
    // The added 2 rounds to nearest: in block 0 red gives (1 + 2) / 4 = 0, green (2 + 2) / 4 = 1
    // and blue (4 + 2) / 4 = 1. In block 1 alpha gives 257 / 4 = 64 (0x40). Its white texels have
    // alpha 0 and still count in full, so colour is not weighted by alpha.
    const Image next = d3dx::nextMipLevel(top, D3DX_FILTER_BOX);
    ASSERT_EQ(next.width, 2u);
    ASSERT_EQ(next.height, 1u);
    // Block 0: alpha 4*255, red 1, green 2, blue 4 -> (sum + 2) / 4.
    EXPECT_EQ(next.pixels[0], 0xFF000101u);
    // Block 1: alpha 255, red 0xFF*2+0x80 = 638 -> 160 (0xA0), same for green and blue.
    EXPECT_EQ(next.pixels[1], 0x40A0A0A0u);
}

TEST(ImageOps, BoxMipOfAnOddSideWeighsTexelsByCoveredArea) {
    // 3 -> 1 texel: the three texels count one third each.
    const Image next = d3dx::nextMipLevel(image(3, 1, {0xFF000000, 0xFF000000, 0xFF0000FF}), D3DX_FILTER_BOX);
    ASSERT_EQ(next.width, 1u);
    // 255 / 3 = 85 = 0x55. Plain halving that dropped the odd texel would lose the blue entirely.
    EXPECT_EQ(next.pixels[0], 0xFF000055u);
    // 5 -> 2: each side covers two and a half texels.
    const Image two = d3dx::nextMipLevel(image(5, 1, {0xFF0000FF, 0xFF0000FF, 0xFF000000, 0xFF000000, 0xFF000000}),
                                         D3DX_FILTER_BOX);
    ASSERT_EQ(two.width, 2u);
    // The left texel covers two blue texels and half a black one: 2 * 255 / 2.5 = 204 = 0xCC. The
    // right one covers only black.
    EXPECT_EQ(two.pixels, (std::vector<uint32_t>{0xFF0000CC, 0xFF000000}));
}

TEST(ImageOps, PointMipTakesTheTopLeftTexelSoKeyedAlphaStaysExact) {
    const Image top = image(4, 2, {0x00000000, 0xFFFFFFFF, 0xFF112233, 0x00000000,
                                   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    Image level = d3dx::nextMipLevel(top, D3DX_FILTER_POINT);
    EXPECT_EQ(level.pixels, (std::vector<uint32_t>{0x00000000, 0xFF112233}));
    // From 2 x 1 to 1 x 1 the keyed texel is top left again and stays exactly zero; averaging
    // would mix it with 0xFF112233.
    level = d3dx::nextMipLevel(level, D3DX_FILTER_POINT);
    EXPECT_EQ(level.pixels, (std::vector<uint32_t>{0x00000000}));
}

struct ResampleRow {
    const char* name;
    DWORD filter;
    std::vector<uint32_t> pixels;  // 2x1 up to 4x1
};

TEST(ImageOps, ResamplingToAnotherSizeFollowsTheFilter) {
    const Image source = image(2, 1, {0xFF000000, 0xFF0000FF});
    // For the linear row, target texel 1 has its centre at source position 0.25, so blue is 63.75,
    // rounded to 0x40; texel 2 at 0.75 gives 191.25, or 0xBF. The outer two lie beyond the source
    // centres and take the edge colour. The triangle row also carries the dither flag, which must
    // not hide the filter it is combined with.
    const ResampleRow rows[] = {
        {"point takes the nearest texel", D3DX_FILTER_POINT, {0xFF000000, 0xFF000000, 0xFF0000FF, 0xFF0000FF}},
        {"linear blends between texel centres", D3DX_FILTER_LINEAR, {0xFF000000, 0xFF000040, 0xFF0000BF, 0xFF0000FF}},
        {"triangle weighs by covered area", D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER,
         {0xFF000000, 0xFF000000, 0xFF0000FF, 0xFF0000FF}},
        {"none copies into the corner and leaves the rest black", D3DX_FILTER_NONE,
         {0xFF000000, 0xFF0000FF, 0x00000000, 0x00000000}},
    };
    for (const ResampleRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Image wide = d3dx::resample(source, 4, 1, row.filter);
        EXPECT_EQ(wide.pixels, row.pixels);
    }
}

struct TexelRow {
    const char* name;
    D3DFORMAT format;
    uint32_t argb;
    uint32_t expected;  // the texel's bytes read as a little-endian number
};

uint32_t writeOne(D3DFORMAT format, uint32_t argb) {
    // Starts at zero so that formats of two or three bytes leave the upper bytes clear, and the
    // result compares directly with the expected number.
    uint32_t out = 0;
    d3dx::writeTexels(image(1, 1, {argb}), format, false, reinterpret_cast<uint8_t*>(&out), 4);
    return out;
}

TEST(ImageOps, EveryFormatPacksItsChannelsRoundedToNearest) {
    // Rounding by hand: 0x80 in five bits is 128 * 31 / 255 = 15.56, so 16, and in six bits 31.6,
    // so 32. One-bit alpha turns at the middle: 0x80 gives 1 and 0x7F gives 0.
    const TexelRow rows[] = {
        {"A8R8G8B8 keeps all four", D3DFMT_A8R8G8B8, 0x80123456, 0x80123456},
        {"X8R8G8B8 writes X as ones", D3DFMT_X8R8G8B8, 0x00123456, 0xFF123456},
        {"R5G6B5", D3DFMT_R5G6B5, 0xFFFF8000, 0xF800 | (32u << 5)},
        {"R5G6B5 rounds 0x80 up to half", D3DFMT_R5G6B5, 0xFF808080, (16u << 11) | (32u << 5) | 16u},
        {"X1R5G5B5 sets the X bit", D3DFMT_X1R5G5B5, 0x000000FF, 0x801F},
        {"A1R5G5B5 alpha 0x80 is opaque", D3DFMT_A1R5G5B5, 0x80FF0000, 0xFC00},
        {"A1R5G5B5 alpha 0x7F is clear", D3DFMT_A1R5G5B5, 0x7FFF0000, 0x7C00},
        {"A4R4G4B4", D3DFMT_A4R4G4B4, 0x88FF0011, 0x8F01},
        {"R8G8B8 is three bytes", D3DFMT_R8G8B8, 0xFF123456, 0x123456},
    };
    for (const TexelRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(writeOne(row.format, row.argb), row.expected);
    }
}

TEST(ImageOps, WritingHonoursThePitchAndLeavesThePaddingAlone) {
    const Image i = image(2, 2, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF});
    std::vector<uint16_t> bits(6, 0xABCD);  // pitch of three texels
    // The pitch is in bytes: 6, of which each row uses 4. The third and sixth words must keep
    // 0xABCD.
    d3dx::writeTexels(i, D3DFMT_X1R5G5B5, false, reinterpret_cast<uint8_t*>(bits.data()), 6);
    EXPECT_EQ(bits, (std::vector<uint16_t>{0x801F, 0x83E0, 0xABCD, 0xFC00, 0xFFFF, 0xABCD}));
}

TEST(ImageOps, DitherKeepsTheAverageOfAFlatArea) {
    // Red 0x88 is 16.53 five-bit steps: rounded it is 17 everywhere; the 4x4 dither makes
    // 7 texels 16 and 9 texels 17, an average of 16.56.
    const Image flat = image(4, 4, std::vector<uint32_t>(16, 0xFF880000));
    for (const bool dither : {false, true}) {
        SCOPED_TRACE(dither ? "dithered" : "rounded");
        std::vector<uint16_t> bits(16);
        d3dx::writeTexels(flat, D3DFMT_R5G6B5, dither, reinterpret_cast<uint8_t*>(bits.data()), 8);
        int sixteen = 0, seventeen = 0;
        for (uint16_t t : bits) {
            sixteen += (t >> 11) == 16;
            seventeen += (t >> 11) == 17;
        }
        // In both modes the two counts add up to 16, so no texel may take a value other than 16 or
        // 17.
        EXPECT_EQ(sixteen, dither ? 7 : 0);
        EXPECT_EQ(seventeen, dither ? 9 : 16);
    }
}

}  // namespace
