// Hand-made Windows bitmaps for the tests: the header fields spelled out, pixel rows as bytes.
#pragma once

#include <cstdint>
#include <vector>

// Assembles a bitmap file in memory from fields that a test sets directly. bytes() writes the file
// header, the info header, any masks that follow it, the palette and the pixels, in that order,
// and leaves the fields unchanged. The pixel offset and file size are computed, but the other
// fields are written as given without being checked against each other, so bitCount, colorsUsed
// and the palette must be set separately.
struct BmpBuilder {
    uint32_t headerSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint32_t> masks;    // R, G, B[, A]: in the header from 52 bytes on, else after it
    std::vector<uint8_t> pixels;    // the pixel array as stored, rows padded by the caller

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        // Writes the low 16 bits, least significant byte first: 0x1234 becomes 34 12 on any host.
        const auto u16 = [&](uint32_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        const auto u32 = [&](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        const bool core = headerSize == 12;
        // Larger headers hold the masks within headerSize, so counting them here would push the
        // pixel offset too far.
        const size_t maskBytes = headerSize == 40 ? masks.size() * 4 : 0;
        const size_t paletteBytes = palette.size() * (core ? 3 : 4);
        // A 40-byte header with three masks and no palette puts the pixels at 14 + 40 + 12 = 66.
        const uint32_t offset = static_cast<uint32_t>(14 + headerSize + maskBytes + paletteBytes);
        out.push_back('B');
        out.push_back('M');
        u32(static_cast<uint32_t>(offset + pixels.size()));
        u32(0);
        u32(offset);
        u32(headerSize);
        if (core) {
            u16(static_cast<uint32_t>(width));
            u16(static_cast<uint32_t>(height));
            u16(planes);
            u16(bitCount);
        } else {
            u32(static_cast<uint32_t>(width));
            u32(static_cast<uint32_t>(height));
            u16(planes);
            u16(bitCount);
            u32(compression);
            u32(static_cast<uint32_t>(pixels.size()));
            u32(2835);
            u32(2835);
            u32(colorsUsed);
            u32(0);
            // Masks left out are written as 0, which keeps the header's length independent of the
            // list.
            for (size_t i = 0; headerSize >= 52 && i < (headerSize >= 56 ? 4u : 3u); ++i) u32(i < masks.size() ? masks[i] : 0);
            while (out.size() < 14 + headerSize) out.push_back(0);
            if (headerSize == 40)
                for (uint32_t m : masks) u32(m);
        }
        // Entries are stored blue, green, red, with a fourth zero byte except after the 12-byte
        // header.
        for (uint32_t c : palette) {
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
            if (!core) out.push_back(0);
        }
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};
