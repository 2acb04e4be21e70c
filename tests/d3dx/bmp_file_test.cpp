// The bitmap reader: every layout it reads, and every way a file can be bad.
#include "platform/d3dx/bmp_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/d3dx/bmp_builder.h"

namespace {

using d3dx::BmpInfo;
using d3dx::Image;

// Checks the bitmap decoder with files built in memory, so nothing here reads the disk. A
// BmpBuilder is edited through `with`, turned into bytes and handed to d3dx::decodeBmp by
// decodeMessage, which maps the decoder's null (success) to an empty string so that results
// compare as text. One table of good files serves two tests: its rows must decode to the listed
// pixels, and must fail once cut short. A second table holds bytes that were patched, cut or built
// wrong, each with the exact message expected and no pixels left behind.
std::string decodeMessage(const std::vector<uint8_t>& bytes, Image& image, BmpInfo& info) {
    const char* error = d3dx::decodeBmp(bytes.data(), bytes.size(), image, info);
    return error ? error : "";
}

// The base image for both tables. Texels are stored blue, green, red, so the bytes 10 20 30 decode
// to 0xFF302010. Three texels take 9 bytes and three zero bytes fill the row up to 12, as bitmap
// rows end on a multiple of four. Changing its size or bytes shifts the worked offsets in the
// malformed table.
BmpBuilder rgb24BottomUp() {
    BmpBuilder b;
    b.width = 3;
    b.height = 2;
    b.pixels = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0,   // bottom: red, green, blue
                0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 0x20, 0x30, 0, 0, 0};  // top: white, black, grey-blue
    return b;
}

// Takes the builder by value, so the change lands on a copy and the caller's builder stays as it
// was. Passing {} starts from a default builder, which lets a row name only the fields it cares
// about.
BmpBuilder with(BmpBuilder b, const std::function<void(BmpBuilder&)>& change) {
    change(b);
    return b;
}

// One good file and what it must decode to. The pixels are 32-bit ARGB whatever the file stores,
// while `format` is what the decoder reports about the file's own layout, such as D3DFMT_P8 for a
// palette file.
struct FormatRow {
    const char* name;
    BmpBuilder bmp;
    uint32_t width, height;
    std::vector<uint32_t> pixels;  // ARGB, top row first
    D3DFORMAT format;
    // True only for the row whose header carries an alpha mask; the other rows expect 0xFF in the
    // top byte of each pixel.
    bool hasAlpha;
};

// Expected pixels run top row first even where the file stores the bottom row first. The first two
// rows show it: the same bytes with height 2 and height -2 give the same rows in opposite order.
std::vector<FormatRow> formatRows() {
    return {
        {"24-bit bottom-up with padded rows", rgb24BottomUp(), 3, 2,
         {0xFFFFFFFF, 0xFF000000, 0xFF302010, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, D3DFMT_R8G8B8, false},
        {"24-bit top-down", with(rgb24BottomUp(), [](BmpBuilder& b) { b.height = -2; }), 3, 2,
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF302010}, D3DFMT_R8G8B8, false},
        {"32-bit BI_RGB ignores the fourth byte",
         with({}, [](BmpBuilder& b) {
             // The fourth bytes differ (0x00 and 0x7F) and both pixels must still come out opaque,
             // so neither value can leak into alpha.
             b.width = 2, b.bitCount = 32, b.pixels = {0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x7F};
         }),
         2, 1, {0xFF302010, 0xFF605040}, D3DFMT_X8R8G8B8, false},
        {"32-bit V5 header with an alpha mask keeps alpha",
         with({}, [](BmpBuilder& b) {
             // The 124-byte header has room for the masks inside itself, unlike the 40-byte header
             // of the next row, where they follow it.
             b.headerSize = 124, b.width = 2, b.bitCount = 32, b.compression = 3;
             b.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
             // Read as a little-endian number, 10 20 30 00 is 0x00302010: with an alpha mask the
             // zero byte is real alpha and must not turn into 0xFF.
             b.pixels = {0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x80};
         }),
         2, 1, {0x00302010, 0x80605040}, D3DFMT_A8R8G8B8, true},
        {"32-bit masks after a 40-byte header, red and blue swapped",
         with({}, [](BmpBuilder& b) {
             // The red mask selects the lowest byte here, so 11 22 33 00 gives red 0x11, green
             // 0x22 and blue 0x33. A reader that assumed the usual blue-first order would return
             // 0xFF332211.
             b.bitCount = 32, b.compression = 3, b.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
             b.pixels = {0x11, 0x22, 0x33, 0x00};
         }),
         1, 1, {0xFF112233}, D3DFMT_X8R8G8B8, false},
        {"16-bit BI_RGB is 555, widened by repeating bits",
         with({}, [](BmpBuilder& b) { b.width = 2, b.bitCount = 16, b.pixels = {0xFF, 0x7F, 0x10, 0x42}; }), 2, 1,
         {0xFFFFFFFF, 0xFF848484}, D3DFMT_X1R5G5B5, false},
        {"16-bit 565 masks",
         with({}, [](BmpBuilder& b) {
             b.width = 3, b.bitCount = 16, b.compression = 3, b.masks = {0xF800, 0x07E0, 0x001F};
             // Three little-endian words, 0xF800, 0x07E0 and 0x001F, each fill one mask
             // completely; the last two bytes pad the 6-byte row to 8.
             b.pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0};
         }),
         3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, D3DFMT_R5G6B5, false},
        {"8-bit palette of two: an index past it reads black",
         with({}, [](BmpBuilder& b) {
             // colorsUsed limits the palette to two entries, so index 5 has no colour and the row
             // pins black as the result. The fourth pixel byte is padding.
             b.width = 3, b.bitCount = 8, b.colorsUsed = 2, b.palette = {0x112233, 0x445566}, b.pixels = {0, 1, 5, 0};
         }),
         3, 1, {0xFF112233, 0xFF445566, 0xFF000000}, D3DFMT_P8, false},
        {"4-bit palette, high nibble first",
         with({}, [](BmpBuilder& b) {
             // 0x10 holds index 1 and then index 0, and the high half of 0x20 holds index 2; its
             // low half lies past the width of three.
             b.width = 3, b.bitCount = 4, b.palette = {0xAA0000, 0x00BB00, 0x0000CC}, b.pixels = {0x10, 0x20, 0, 0};
         }),
         3, 1, {0xFF00BB00, 0xFFAA0000, 0xFF0000CC}, D3DFMT_P8, false},
        {"1-bit, most significant bit first",
         with({}, [](BmpBuilder& b) {
             // 0xA0 is 10100000 and gives the first eight pixels. The top two bits of 0xC0 give
             // the last two; the rest of that byte and the two zeros are padding.
             b.width = 10, b.bitCount = 1, b.palette = {0x000000, 0xFFFFFF}, b.pixels = {0xA0, 0xC0, 0, 0};
         }),
         10, 1,
         {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
          0xFFFFFFFF},
         D3DFMT_P8, false},
        {"RLE8 runs, line end, move and literal; skipped pixels take index 0",
         with({}, [](BmpBuilder& b) {
             b.width = 4, b.height = 2, b.bitCount = 8, b.compression = 1;
             b.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
             // Decoded from the bottom row up: a run of three 1s, end of line, a move of one right
             // and none up, then a literal of three indices (2, 3, 2) with a pad byte to keep its
             // length even, then the end mark. The skipped pixels are the last of the bottom row
             // and the first of the top row.
             b.pixels = {3, 1, 0, 0, 0, 2, 1, 0, 0, 3, 2, 3, 2, 0, 0, 1};
         }),
         4, 2, {0xFF000000, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF000000},
         D3DFMT_P8, false},
        {"RLE8 runs past the row are clipped",
         with({}, [](BmpBuilder& b) {
             b.width = 2, b.bitCount = 8, b.compression = 1, b.palette = {0x000000, 0xFF0000};
             // A run of five in a row of two: the three extra pixels must neither spill over nor
             // make the file fail.
             b.pixels = {5, 1, 0, 1};
         }),
         2, 1, {0xFFFF0000, 0xFFFF0000}, D3DFMT_P8, false},
        {"RLE4 run and literal alternate nibbles",
         with({}, [](BmpBuilder& b) {
             b.width = 6, b.bitCount = 4, b.compression = 2, b.palette = {0x000000, 0xFF0000, 0x00FF00};
             // The run of three takes its halves in turn: 1, 2, 1. The literal of three reads 2, 1
             // from 0x21 and 2 from the high half of 0x20, so the six pixels alternate throughout.
             b.pixels = {3, 0x12, 0, 3, 0x21, 0x20, 0, 1};
         }),
         6, 1, {0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00}, D3DFMT_P8, false},
        {"core header with a three-byte palette",
         with({}, [](BmpBuilder& b) {
             // The 12-byte header has palette entries of three bytes instead of four, so a wrong
             // entry size would misread the second colour. Index 1 comes first to show that the
             // order is taken from the pixels and not from the palette.
             b.headerSize = 12, b.width = 2, b.bitCount = 8, b.palette = {0x0A0B0C, 0x102030}, b.pixels = {1, 0, 0, 0};
         }),
         2, 1, {0xFF102030, 0xFF0A0B0C}, D3DFMT_P8, false},
    };
}

TEST(BmpFile, ReadsEveryLayout) {
    for (const FormatRow& row : formatRows()) {
        SCOPED_TRACE(row.name);
        Image image;
        BmpInfo info;
        // A failed decode ends the test here, since the checks below would only compare an image
        // that was not filled. The mismatches below it are reported without stopping.
        ASSERT_EQ(decodeMessage(row.bmp.bytes(), image, info), "");
        EXPECT_EQ(image.width, row.width);
        EXPECT_EQ(image.height, row.height);
        EXPECT_EQ(image.pixels, row.pixels);
        EXPECT_EQ(info.format, row.format);
        EXPECT_EQ(info.hasAlpha, row.hasAlpha);
    }
}

// Every file cut short fails, except where only the last row's padding is missing.
TEST(BmpFile, EveryTruncationFails) {
    for (const FormatRow& row : formatRows()) {
        SCOPED_TRACE(row.name);
        const std::vector<uint8_t> whole = row.bmp.bytes();
        // The longest prefix is four bytes short, one more than the three padding bytes a row can
        // have. Adding 3 to the length, instead of subtracting it from the unsigned size, cannot
        // wrap round on a tiny file.
        for (size_t length = 0; length + 3 < whole.size(); ++length) {
            const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
            Image image;
            BmpInfo info;
            ASSERT_NE(decodeMessage(prefix, image, info), "") << "cut at " << length << " of " << whole.size();
        }
    }
}

// Writes the value lowest byte first, the order of bitmap fields. There is no range check: at + 4
// must not exceed the size.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct BadRow {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
};

// Changes a copy, so `good` can serve many rows. The offsets used below are those of the standard
// headers: 10 for the pixel offset, 14 for the header size, 18 for the width and 22 for the
// height.
std::vector<uint8_t> patched(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    putU32(bytes, at, value);
    return bytes;
}

// Meant for lengths below the current size; a larger one would append zero bytes instead of
// cutting.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

TEST(BmpFile, MalformedFilesFailWithTheirReason) {
    const std::vector<uint8_t> good = rgb24BottomUp().bytes();
    const auto built = [](const std::function<void(BmpBuilder&)>& change) { return with({}, change).bytes(); };
    // Puts a raw RLE8 stream into an otherwise valid file four pixels wide, so that only the
    // stream can cause the failure.
    const auto rle8 = [&](std::vector<uint8_t> stream) {
        return built([&](BmpBuilder& b) {
            b.width = 4, b.bitCount = 8, b.compression = 1, b.palette = {0, 0xFFFFFF}, b.pixels = stream;
        });
    };
    // Each row should break just the rule it names. The gapped mask 0xF0F0 shares no bit with
    // 0x0F00 or 0x000F, so it cannot fail as an overlap. Height 3000 promises 36000 bytes of rows
    // where the file holds 24. Height 0x80000000 has no positive counterpart in 32 signed bits,
    // and offset 0xFFFFFFF0 would wrap if a small length were added to it in 32 bits.
    const BadRow rows[] = {
        // The headers.
        {"empty", {}, "the file is too short for a bitmap header"},
        {"shorter than a header", cut(good, 17), "the file is too short for a bitmap header"},
        {"not a bitmap", patched(good, 0, 0x0000504E), "not a Windows bitmap"},
        {"unknown header size", patched(good, 14, 20), "unknown bitmap header size"},
        {"header past the end of the file", cut(good, 40), "the bitmap header runs past the end of the file"},
        {"masks past the end of the file",
         cut(built([](BmpBuilder& b) { b.bitCount = 16, b.compression = 3, b.masks = {0xF800, 0x07E0, 0x001F}, b.pixels = {0, 0, 0, 0}; }), 58),
         "the bitmap's colour masks run past the end of the file"},
        {"two planes", built([](BmpBuilder& b) { b.planes = 2, b.pixels = {0, 0, 0, 0}; }), "a bitmap must have one plane"},
        // Sizes: refused before any pixel is allocated.
        {"zero width", patched(good, 18, 0), "the bitmap has no pixels"},
        {"negative width", patched(good, 18, 0xFFFFFFFD), "the bitmap has no pixels"},
        {"zero height", patched(good, 22, 0), "the bitmap has no pixels"},
        {"a side past the limit", patched(good, 18, 20000), "the bitmap is too large"},
        {"a header promising 16384 x 16384", patched(patched(good, 18, 16384), 22, 16384), "the bitmap is too large"},
        {"the tallest top-down image", patched(good, 22, 0x80000000), "the bitmap is too large"},
        // Layouts.
        {"7 bits per pixel", built([](BmpBuilder& b) { b.bitCount = 7, b.pixels = {0, 0, 0, 0}; }), "unsupported bits per pixel"},
        {"JPEG inside", built([](BmpBuilder& b) { b.compression = 4, b.pixels = {0, 0, 0, 0}; }), "unsupported bitmap compression"},
        {"RLE8 at 4 bits", built([](BmpBuilder& b) { b.bitCount = 4, b.compression = 1, b.pixels = {0, 1}; }), "RLE8 needs 8 bits per pixel"},
        {"RLE4 at 8 bits", built([](BmpBuilder& b) { b.bitCount = 8, b.compression = 2, b.pixels = {0, 1}; }), "RLE4 needs 4 bits per pixel"},
        {"masks at 24 bits", built([](BmpBuilder& b) { b.compression = 3, b.masks = {0xFF0000, 0xFF00, 0xFF}, b.pixels = {0, 0, 0, 0}; }),
         "colour masks need 16 or 32 bits per pixel"},
        {"compressed and top-down", built([](BmpBuilder& b) { b.height = -1, b.bitCount = 8, b.compression = 1, b.pixels = {0, 1}; }),
         "a compressed bitmap cannot be top-down"},
        {"overlapping masks", built([](BmpBuilder& b) { b.bitCount = 16, b.compression = 3, b.masks = {0xFF00, 0x0FF0, 0x000F}, b.pixels = {0, 0, 0, 0}; }),
         "colour masks overlap"},
        {"a mask with a gap", built([](BmpBuilder& b) { b.bitCount = 16, b.compression = 3, b.masks = {0xF0F0, 0x0F00, 0x000F}, b.pixels = {0, 0, 0, 0}; }),
         "a colour mask is not one run of bits"},
        {"a mask wider than the pixel", built([](BmpBuilder& b) { b.bitCount = 16, b.compression = 3, b.masks = {0x1F0000, 0x07E0, 0x001F}, b.pixels = {0, 0, 0, 0}; }),
         "a colour mask lies outside the pixel"},
        // Offsets and lengths.
        {"pixel offset at the end of the file", patched(good, 10, static_cast<uint32_t>(good.size())), "the pixel data offset lies outside the file"},
        {"pixel offset far past the end", patched(good, 10, 0xFFFFFFF0), "the pixel data offset lies outside the file"},
        {"pixel offset inside the header", patched(good, 10, 20), "the pixel data offset lies outside the file"},
        {"rows cut short", cut(good, good.size() - 4), "the pixel data runs past the end of the file"},
        {"a height the rows cannot fill", patched(good, 22, 3000), "the pixel data runs past the end of the file"},
        {"RLE without an end mark", rle8({2, 1}), "the compressed pixels end without an end-of-bitmap mark"},
        {"RLE literal past the end", rle8({0, 5, 1, 1}), "the compressed pixels end inside a literal run"},
        {"RLE move past the end", rle8({0, 2, 1}), "the compressed pixels end inside a move"},
    };
    for (const BadRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new image for each row, so that the empty check below cannot be upset by an earlier
        // row.
        Image image;
        BmpInfo info;
        EXPECT_EQ(decodeMessage(row.bytes, image, info), row.message);
        // A failure must not leave a partly decoded image, even when it comes late, as with an RLE
        // stream that breaks off after its first run.
        EXPECT_TRUE(image.pixels.empty());
    }
}

}  // namespace
