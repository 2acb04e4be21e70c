// The texel conversions of an OpenGL ES context: what its uploads take and what its readback gives.
#include "platform/gl/gl_caps.h"
#include "platform/gl/gl_dialect.h"
#include "platform/gl/gl_probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using platform_gl::GlTextureFormat;

// ES is chosen through the environment until a context has been made; no context is made here.
class EsDialect : public ::testing::Test {
protected:
    void SetUp() override { setenv("ZANDOR_GL", "es", 1); }
    void TearDown() override { unsetenv("ZANDOR_GL"); }
};

struct TexelRow {
    const char* name;
    D3DFORMAT format;
    std::vector<BYTE> direct3d;  // one texel as Direct3D lays it out in memory
    std::vector<BYTE> es;        // the same texel as the ES upload takes it
};

std::vector<BYTE> bytes16(std::uint16_t v) { return {BYTE(v & 0xFF), BYTE(v >> 8)}; }

const TexelRow kTexelRows[] = {
    {"A8R8G8B8 turns its bytes B, G, R, A into R, G, B, A", D3DFMT_A8R8G8B8, {0x10, 0x20, 0x30, 0x40},
     {0x30, 0x20, 0x10, 0x40}},
    {"X8R8G8B8 gets an opaque alpha whatever its X byte holds", D3DFMT_X8R8G8B8, {0x10, 0x20, 0x30, 0x00},
     {0x30, 0x20, 0x10, 0xFF}},
    {"R5G6B5 packs the same way in both", D3DFMT_R5G6B5, bytes16(0xF81F), bytes16(0xF81F)},
    {"A1R5G5B5 moves its alpha bit from the top to the bottom", D3DFMT_A1R5G5B5, bytes16(0x8000 | 0x7C00 | 0x001F),
     bytes16(0xF800 | 0x003E | 1)},
    {"A1R5G5B5 without alpha keeps it clear", D3DFMT_A1R5G5B5, bytes16(0x03E0), bytes16(0x07C0)},
    {"X1R5G5B5 is opaque whatever its X bit holds", D3DFMT_X1R5G5B5, bytes16(0x03E0), bytes16(0x07C1)},
    {"A4R4G4B4 moves its alpha nibble from the top to the bottom", D3DFMT_A4R4G4B4, bytes16(0xA123),
     bytes16(0x123A)},
};

// The RGBA bytes GL reads from a texel it stores in the format's own bits.
std::vector<BYTE> asReadBack(D3DFORMAT format, const std::vector<BYTE>& d3d) {
    if (d3d.size() == 4) return {d3d[2], d3d[1], d3d[0], d3d[3]};
    std::uint16_t v = std::uint16_t(d3d[0] | d3d[1] << 8);
    auto widen = [](unsigned c, unsigned bits) { return BYTE(c * 255u / ((1u << bits) - 1)); };
    switch (format) {
    case D3DFMT_R5G6B5: return {widen(v >> 11, 5), widen((v >> 5) & 63, 6), widen(v & 31, 5), 255};
    case D3DFMT_A4R4G4B4:
        return {widen((v >> 8) & 15, 4), widen((v >> 4) & 15, 4), widen(v & 15, 4), widen(v >> 12, 4)};
    default:
        return {widen((v >> 10) & 31, 5), widen((v >> 5) & 31, 5), widen(v & 31, 5), BYTE(v & 0x8000 ? 255 : 0)};
    }
}

TEST_F(EsDialect, UploadsConvertEachFormatToWhatEsTakes) {
    for (const TexelRow& row : kTexelRows) {
        SCOPED_TRACE(row.name);
        const GlTextureFormat* format = platform_gl::textureFormat(row.format);
        ASSERT_NE(format, nullptr);
        // Two rows of one texel each, padded to four bytes: the padding is left as it was.
        std::vector<BYTE> memory(8, 0xEE);
        std::memcpy(memory.data(), row.direct3d.data(), row.direct3d.size());
        std::memcpy(memory.data() + 4, row.direct3d.data(), row.direct3d.size());
        const auto* texels = static_cast<const BYTE*>(platform_gl::uploadTexels(*format, memory.data(), 4, 1, 2));
        ASSERT_NE(texels, nullptr);
        EXPECT_NE(texels, memory.data());
        for (std::size_t at : {std::size_t(0), std::size_t(4)})
            EXPECT_EQ(std::vector<BYTE>(texels + at, texels + at + row.es.size()), row.es) << "row at " << at;
    }
}

TEST_F(EsDialect, ReadBackGivesDirect3DTexelsAgain) {
    for (const TexelRow& row : kTexelRows) {
        SCOPED_TRACE(row.name);
        if (row.format == D3DFMT_X8R8G8B8 || row.format == D3DFMT_X1R5G5B5) continue;  // X reads as stored
        const GlTextureFormat* format = platform_gl::textureFormat(row.format);
        ASSERT_NE(format, nullptr);
        std::vector<BYTE> rgba = asReadBack(row.format, row.direct3d);
        std::vector<BYTE> bits(4, 0xEE);
        platform_gl::texelsFromRgba(*format, rgba.data(), bits.data(), 4, 1, 1);
        EXPECT_EQ(std::vector<BYTE>(bits.begin(), bits.begin() + long(row.direct3d.size())), row.direct3d);
    }
}

TEST_F(EsDialect, ReadBackRoundsEightBitChannelsToTheNearestStep) {
    const GlTextureFormat* format = platform_gl::textureFormat(D3DFMT_R5G6B5);
    ASSERT_NE(format, nullptr);
    // 0x88 is 16.54 steps of a 5-bit channel and 33.6 of a 6-bit one, 0x04 is 0.49 steps: each
    // goes to the nearest step, as GL's own conversion does, where cutting off would give 16, 33.
    const BYTE rgba[4] = {0x88, 0x88, 0x04, 0xFF};
    std::uint16_t texel = 0;
    platform_gl::texelsFromRgba(*format, rgba, reinterpret_cast<BYTE*>(&texel), 4, 1, 1);
    EXPECT_EQ(texel, std::uint16_t(17 << 11 | 34 << 5 | 0));
}

TEST_F(EsDialect, ShadersAreWrittenInTheEsDialect) {
    EXPECT_EQ(std::strncmp(platform_gl::shaderPrologue(), "#version 300 es\n", 16), 0);
    EXPECT_NE(std::strstr(platform_gl::shaderPrologue(), "precision highp float;"), nullptr);
}

TEST(CoreDialect, UploadsTakeDirect3DMemoryAsItIs) {
    unsetenv("ZANDOR_GL");
    const GlTextureFormat* format = platform_gl::textureFormat(D3DFMT_A8R8G8B8);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->uploadFormat, GLenum(GL_BGRA));
    BYTE texel[4] = {1, 2, 3, 4};
    EXPECT_EQ(platform_gl::uploadTexels(*format, texel, 4, 1, 1), texel);
    EXPECT_EQ(std::strncmp(platform_gl::shaderPrologue(), "#version 330 core\n", 18), 0);
}

TEST(EsCaps, WhatTheContextLacksIsNotOffered) {
    platform_gl::GlProbe probe;
    probe.maxTextureSize = 2048;
    probe.maxTextureUnits = 16;
    D3DCAPS8 full = platform_gl::capsFor(probe, 0);
    EXPECT_TRUE(full.TextureAddressCaps & D3DPTADDRESSCAPS_BORDER);
    EXPECT_TRUE(full.RasterCaps & D3DPRASTERCAPS_MIPMAPLODBIAS);
    probe.borderClamp = false;
    probe.lodBias = false;
    D3DCAPS8 es = platform_gl::capsFor(probe, 0);
    EXPECT_FALSE(es.TextureAddressCaps & D3DPTADDRESSCAPS_BORDER);
    EXPECT_FALSE(es.RasterCaps & D3DPRASTERCAPS_MIPMAPLODBIAS);
    EXPECT_EQ(es.TextureAddressCaps | D3DPTADDRESSCAPS_BORDER, full.TextureAddressCaps);
}

}  // namespace
