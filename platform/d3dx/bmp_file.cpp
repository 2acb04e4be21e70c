// The Windows bitmap reader.
#include "platform/d3dx/bmp_file.h"

#include <array>
#include <bit>
#include <cstring>
#include <new>

namespace d3dx {
namespace {

// Turns a .bmp held in memory into top-down 32-bit ARGB. decodeBmp drives the steps in a fixed
// order: readHeader collects the fields, checkHeader bounds them, then readPalette or pixelMasks
// prepares the colour lookup, and decodeRow or decodeRle produces pixels. The later steps rely on
// the earlier checks for their shifts, array sizes and casts. Errors travel as constant strings,
// with null meaning success, and the pixel storage is allocated after the header has passed.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

// Assembled byte by byte, so an unaligned address and the host's byte order make no difference.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// One channel of a bit mask, widened to 8 bits by repeating its bits (5-bit c -> c<<3 | c>>2).
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    static Channel of(uint32_t mask) {
        Channel c;
        c.mask = mask;
        // A zero mask keeps shift at 0; countr_zero would give 32, and shifting a 32-bit value by
        // that is undefined.
        if (mask) {
            c.shift = std::countr_zero(mask);
            c.bits = std::popcount(mask);
        }
        return c;
    }
    // A single run shifted down has the form 0b0111, and adding 1 clears it: 0x1F & 0x20 is 0.
    // With a hole, 0b101 & 0b110 leaves 0b100. A full 32-bit mask wraps to 0 and passes too.
    bool contiguous() const { return mask == 0 || ((mask >> shift) & ((mask >> shift) + 1)) == 0; }
    uint32_t extract(uint32_t pixel, uint32_t absent) const {
        if (!mask) return absent;
        const uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) return v >> (bits - 8);
        uint32_t r = 0;
        // For 3 bits pos runs 5, 2, -1: v = 5 gives 0xA0 | 0x14 | 0x02 = 0xB6. A full channel
        // becomes 0xFF and zero stays 0. bits is at least 1 here, without which the loop would not
        // advance.
        for (int pos = 8 - bits; pos > -bits; pos -= bits) r |= pos >= 0 ? v << pos : v >> -pos;
        return r & 0xFF;
    }
};

struct Header {
    // Sizes are 64-bit so that negating the lowest 32-bit height and multiplying the sides cannot
    // overflow.
    int64_t width = 0;
    int64_t height = 0;  // negative: top-down
    uint32_t bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t sizeImage = 0;
    uint32_t colorsUsed = 0;
    uint32_t headerSize = 0;
    std::array<uint32_t, 4> masks{};  // R, G, B, A
    size_t paletteOffset = 0;
    size_t paletteEntrySize = 4;
};

const char* readHeader(const uint8_t* data, size_t size, Header& h) {
    // 18 bytes cover the 14-byte file header and the size field of the bitmap header, which is
    // read next.
    if (size < 18) return "the file is too short for a bitmap header";
    if (data[0] != 'B' || data[1] != 'M') return "not a Windows bitmap";
    h.headerSize = u32(data + 14);
    const uint32_t hs = h.headerSize;
    if (hs != 12 && hs != 40 && hs != 52 && hs != 56 && hs != 108 && hs != 124) return "unknown bitmap header size";
    // Once this holds, the fixed-offset reads below stay inside the file: the 12-byte header is
    // read up to its end, the longer ones up to byte 36 of at least 40.
    if (14 + static_cast<size_t>(hs) > size) return "the bitmap header runs past the end of the file";
    const uint8_t* p = data + 14;
    uint32_t planes;
    if (hs == 12) {
        // The core header's sides are unsigned 16-bit values, so such a file cannot be top-down,
        // and its compression stays kRgb.
        h.width = u16(p + 4);
        h.height = u16(p + 6);
        planes = u16(p + 8);
        h.bitCount = u16(p + 10);
        h.paletteEntrySize = 3;
    } else {
        // The cast to int32_t restores the sign before widening; a height of -2 would otherwise
        // read as 4294967294.
        h.width = static_cast<int32_t>(u32(p + 4));
        h.height = static_cast<int32_t>(u32(p + 8));
        planes = u16(p + 12);
        h.bitCount = u16(p + 14);
        h.compression = u32(p + 16);
        h.sizeImage = u32(p + 20);
        h.colorsUsed = u32(p + 32);
    }
    if (planes != 1) return "a bitmap must have one plane";
    h.paletteOffset = 14 + static_cast<size_t>(hs);
    if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
        const size_t maskCount = h.compression == kAlphaBitfields ? 4 : 3;
        if (hs >= 52) {
            // These headers carry the masks themselves, right after the first 40 bytes; the alpha
            // mask exists from 56 bytes on.
            for (size_t i = 0; i < (hs >= 56 ? 4u : 3u); ++i) h.masks[i] = u32(p + 40 + 4 * i);
        } else {
            if (h.paletteOffset + 4 * maskCount > size) return "the bitmap's colour masks run past the end of the file";
            for (size_t i = 0; i < maskCount; ++i) h.masks[i] = u32(data + h.paletteOffset + 4 * i);
            h.paletteOffset += 4 * maskCount;
        }
    }
    return nullptr;
}

const char* checkHeader(const Header& h, BmpLimit limit) {
    if (h.width <= 0 || h.height == 0) return "the bitmap has no pixels";
    const int64_t rows = h.height < 0 ? -h.height : h.height;
    // The side tests run first and keep the product at or below 2^28. The pixel bound is 16 *
    // 2^20, so 4096 x 4096 passes and 16384 x 1025 does not.
    if (h.width > kMaxBmpSide || rows > kMaxBmpSide || static_cast<uint64_t>(h.width * rows) > kMaxBmpPixels)
        return "the bitmap is too large";
    if (h.width > limit.width || rows > limit.height) return "the bitmap is larger than the largest texture";
    switch (h.bitCount) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return "unsupported bits per pixel";
    }
    switch (h.compression) {
        case kRgb: break;
        case kRle8: if (h.bitCount != 8) return "RLE8 needs 8 bits per pixel"; break;
        case kRle4: if (h.bitCount != 4) return "RLE4 needs 4 bits per pixel"; break;
        case kBitfields:
        case kAlphaBitfields:
            if (h.bitCount != 16 && h.bitCount != 32) return "colour masks need 16 or 32 bits per pixel";
            break;
        default: return "unsupported bitmap compression";
    }
    // decodeRle casts the height to unsigned, so a negative one must not get that far.
    if ((h.compression == kRle8 || h.compression == kRle4) && h.height < 0) return "a compressed bitmap cannot be top-down";
    return nullptr;
}

// The masks actually in force, checked: contiguous, within the pixel, not overlapping.
const char* pixelMasks(const Header& h, std::array<Channel, 4>& channels, BmpInfo& info) {
    std::array<uint32_t, 4> masks = h.masks;
    const bool fromFile = h.compression == kBitfields || h.compression == kAlphaBitfields;
    if (!fromFile) {
        // Files without masks use 5-5-5 or 8-8-8 with no alpha mask; extract then supplies 0xFF
        // and the pixels come out opaque.
        masks = h.bitCount == 16 ? std::array<uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                 : std::array<uint32_t, 4>{0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    }
    const uint64_t limit = h.bitCount == 32 ? 0xFFFFFFFFull : 0xFFFFull;
    uint32_t seen = 0;
    for (size_t i = 0; i < 4; ++i) {
        channels[i] = Channel::of(masks[i]);
        if (!channels[i].contiguous()) return "a colour mask is not one run of bits";
        if (masks[i] > limit) return "a colour mask lies outside the pixel";
        if (seen & masks[i]) return "colour masks overlap";
        seen |= masks[i];
    }
    info.hasAlpha = masks[3] != 0;
    if (h.bitCount == 16) {
        // The format is a label for the caller; decodeRow works from the masks, so a 16-bit layout
        // matched by none of these still decodes with its own bits.
        if (masks == std::array<uint32_t, 4>{0xF800, 0x07E0, 0x001F, 0}) info.format = D3DFMT_R5G6B5;
        else if (masks == std::array<uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0x8000}) info.format = D3DFMT_A1R5G5B5;
        else if (masks == std::array<uint32_t, 4>{0x0F00, 0x00F0, 0x000F, 0xF000}) info.format = D3DFMT_A4R4G4B4;
        else info.format = D3DFMT_X1R5G5B5;
    } else {
        info.format = info.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
    return nullptr;
}

// The palette as ARGB; indices past it read opaque black.
const char* readPalette(const uint8_t* data, size_t size, const Header& h, size_t pixelOffset,
                        std::array<uint32_t, 256>& palette) {
    palette.fill(0xFF000000u);
    size_t entries = size_t{1} << h.bitCount;
    // A declared count above the bit depth's range is ignored, which keeps the loop within the 256
    // entries.
    if (h.colorsUsed != 0 && h.colorsUsed < entries) entries = h.colorsUsed;
    // Some writers store fewer entries than the bit depth allows; the pixels start after them.
    if (pixelOffset > h.paletteOffset) entries = std::min(entries, (pixelOffset - h.paletteOffset) / h.paletteEntrySize);
    else entries = 0;
    // An 8-bit file with its palette at byte 54 and pixels at 118 has 64 bytes between them, so 16
    // entries of 4 bytes are read.
    if (h.paletteOffset + entries * h.paletteEntrySize > size) return "the palette runs past the end of the file";
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t* e = data + h.paletteOffset + i * h.paletteEntrySize;
        // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored and
        // alpha set to opaque.
        palette[i] = 0xFF000000u | (static_cast<uint32_t>(e[2]) << 16) | (static_cast<uint32_t>(e[1]) << 8) | e[0];
    }
    return nullptr;
}

void decodeRow(const uint8_t* row, const Header& h, const std::array<uint32_t, 256>& palette,
               const std::array<Channel, 4>& channels, uint32_t* out) {
    const uint32_t width = static_cast<uint32_t>(h.width);
    switch (h.bitCount) {
        case 1:
        case 4:
        case 8: {
            const uint32_t perByte = 8 / h.bitCount;
            const uint32_t mask = (1u << h.bitCount) - 1;
            for (uint32_t x = 0; x < width; ++x) {
                // The leftmost pixel sits in the highest bits: at 4 bits x = 0 shifts by 4 and x =
                // 1 by 0.
                const uint32_t shift = 8 - h.bitCount * (x % perByte + 1);
                out[x] = palette[(row[x / perByte] >> shift) & mask];
            }
            break;
        }
        case 24:
            for (uint32_t x = 0; x < width; ++x)
                out[x] = 0xFF000000u | (static_cast<uint32_t>(row[3 * x + 2]) << 16) |
                         (static_cast<uint32_t>(row[3 * x + 1]) << 8) | row[3 * x];
            break;
        default:
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t pixel = h.bitCount == 16 ? u16(row + 2 * x) : u32(row + 4 * x);
                out[x] = (channels[3].extract(pixel, 0xFF) << 24) | (channels[0].extract(pixel, 0) << 16) |
                         (channels[1].extract(pixel, 0) << 8) | channels[2].extract(pixel, 0);
            }
            break;
    }
}

// RLE4/RLE8 into palette indices, bottom-up; pixels the stream skips keep index 0.
const char* decodeRle(const uint8_t* p, const uint8_t* end, const Header& h, std::vector<uint8_t>& indices) {
    const uint32_t width = static_cast<uint32_t>(h.width);
    const uint32_t height = static_cast<uint32_t>(h.height);
    const bool four = h.compression == kRle4;
    uint64_t x = 0, y = 0;
    // x advances even when the pixel is dropped, so a run past the right edge does not spill into
    // the next row.
    const auto put = [&](uint8_t index) {
        if (x < width && y < height) indices[y * width + x] = index;
        ++x;
    };
    for (;;) {
        // Each pass consumes at least two bytes, so the loop ends with the data at the latest.
        if (end - p < 2) return "the compressed pixels end without an end-of-bitmap mark";
        const uint8_t count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            // An RLE4 run alternates the two nibbles, high one first: count 5 with 0x12 gives 1 2
            // 1 2 1.
            for (uint32_t i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return nullptr;
        } else if (value == 2) {
            if (end - p < 2) return "the compressed pixels end inside a move";
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            const size_t bytes = four ? (value + 1u) / 2 : value;
            // Literals are padded to an even length: 5 RLE4 indices take 3 bytes, and p moves on
            // by 4.
            const size_t padded = (bytes + 1) & ~size_t{1};
            if (static_cast<size_t>(end - p) < padded) return "the compressed pixels end inside a literal run";
            for (uint32_t i = 0; i < value; ++i) put(four ? ((i & 1) ? p[i / 2] & 0x0F : p[i / 2] >> 4) : p[i]);
            p += padded;
        }
        if (y >= height) return nullptr;  // nothing more can land in the image
    }
}

}  // namespace

const char* decodeBmp(const uint8_t* data, size_t size, Image& out, BmpInfo& info, BmpLimit limit) noexcept {
    // Cleared before the first check, so an early error leaves no earlier image behind.
    out = Image{};
    info = BmpInfo{};
    if (size > kMaxBmpFileBytes) return "the file is too large";
    Header h;
    if (const char* error = readHeader(data, size, h)) return error;
    if (const char* error = checkHeader(h, limit)) return error;
    const size_t pixelOffset = u32(data + 10);
    if (pixelOffset < 14 + static_cast<size_t>(h.headerSize) || pixelOffset >= size)
        return "the pixel data offset lies outside the file";

    std::array<uint32_t, 256> palette{};
    std::array<Channel, 4> channels{};
    if (h.bitCount <= 8) {
        if (const char* error = readPalette(data, size, h, pixelOffset, palette)) return error;
        info.format = D3DFMT_P8;
    } else if (h.bitCount == 24) {
        info.format = D3DFMT_R8G8B8;
    } else if (const char* error = pixelMasks(h, channels, info)) {
        return error;
    }

    const uint32_t width = static_cast<uint32_t>(h.width);
    const bool topDown = h.height < 0;
    const uint32_t height = static_cast<uint32_t>(topDown ? -h.height : h.height);
    try {
        if (h.compression == kRle8 || h.compression == kRle4) {
            size_t available = size - pixelOffset;
            if (h.sizeImage != 0 && h.sizeImage < available) available = h.sizeImage;
            std::vector<uint8_t> indices(static_cast<size_t>(width) * height, 0);
            if (const char* error = decodeRle(data + pixelOffset, data + pixelOffset + available, h, indices))
                return error;
            out.width = width;
            out.height = height;
            out.pixels.resize(indices.size());
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x)
                    out.at(x, height - 1 - y) = palette[indices[static_cast<size_t>(y) * width + x]];
            return nullptr;
        }
        const uint64_t rowBits = static_cast<uint64_t>(width) * h.bitCount;
        const uint64_t rowBytes = (rowBits + 7) / 8;
        // Rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes, stride 16.
        const uint64_t stride = (rowBits + 31) / 32 * 4;
        // The last row's padding may be missing; its pixels may not.
        if (pixelOffset + stride * (height - 1) + rowBytes > size) return "the pixel data runs past the end of the file";
        out.width = width;
        out.height = height;
        out.pixels.resize(static_cast<size_t>(width) * height);
        for (uint32_t row = 0; row < height; ++row) {
            const uint32_t y = topDown ? row : height - 1 - row;
            decodeRow(data + pixelOffset + stride * row, h, palette, channels, &out.pixels[static_cast<size_t>(y) * width]);
        }
    } catch (const std::bad_alloc&) {
        // Sizes may already be set when the allocation fails; resetting keeps width and height
        // from describing pixels that are not there.
        out = Image{};
        return "out of memory";
    }
    return nullptr;
}

}  // namespace d3dx
