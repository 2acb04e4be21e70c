// The Windows bitmap reader: every header from the 12-byte core header to the 124-byte V5
// header; 1-, 4- and 8-bit palettes, RLE4 and RLE8, 16- and 32-bit masks, 24 and 32 bits.
#pragma once

#include <d3d8.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3dx {

// An image in 32-bit ARGB, row 0 at the top.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;  // width * height, 0xAARRGGBB

    uint32_t& at(uint32_t x, uint32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t at(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct BmpInfo {
    D3DFORMAT format = D3DFMT_UNKNOWN;  // what the file stores: R8G8B8, X8R8G8B8, A8R8G8B8, R5G6B5, ...
    bool hasAlpha = false;              // the file has an alpha channel of its own
};

// Largest file and image the reader accepts.
constexpr size_t kMaxBmpFileBytes = 128u << 20;
constexpr uint32_t kMaxBmpSide = 16384;
constexpr uint64_t kMaxBmpPixels = 16u << 20;

// The largest image a caller takes: a loader passes its device's largest texture. A file
// may declare far more texels than it stores (RLE runs), so the bound applies to what the
// header declares, before anything is decoded.
struct BmpLimit {
    uint32_t width = kMaxBmpSide;
    uint32_t height = kMaxBmpSide;
};

// Decodes a whole .bmp file. Returns null on success, else what is wrong with it. Every size
// and offset in the file is checked against its length before use.
const char* decodeBmp(const uint8_t* data, size_t size, Image& out, BmpInfo& info, BmpLimit limit = {}) noexcept;

}  // namespace d3dx
