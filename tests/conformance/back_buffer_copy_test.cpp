// The back buffer as GetBackBuffer hands it out, CopyRects between it and image surfaces, and
// a back buffer made lockable with D3DPRESENTFLAG_LOCKABLE_BACKBUFFER.
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

// Draws a known red and blue picture into the back buffer, moves pixels with CopyRects or
// LockRect, and compares single pixels with colours worked out by hand. The fixture supplies the
// surfaces and passes them to keep(), so the cases do not release them. Image surfaces are probed
// by locking them directly, while a back buffer that refuses a lock is read through Readback.
// Cases that expect red and blue call drawTarget() first. A derived fixture changes only the
// presentation flags and reuses the same helpers on a lockable back buffer.
constexpr D3DCOLOR kRed = 0x00FF0000, kBlue = 0x000000FF, kGreen = 0x0000FF00, kGrey = 0x00111111;

class BackBufferCopy : public DeviceTest {
protected:
    // GetBackBuffer adds a reference on each call, and that reference goes to keep(). A failed
    // call is recorded without ending the case, so the callers check the result for null before
    // they use it.
    IDirect3DSurface8* backBuffer() {
        IDirect3DSurface8* surface = nullptr;
        EXPECT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface), D3D_OK);
        return keep(surface);
    }
    // An X8R8G8B8 image surface of the mode's size, every pixel `colour`.
    IDirect3DSurface8* image(D3DCOLOR colour, D3DFORMAT format = D3DFMT_X8R8G8B8) {
        IDirect3DSurface8* surface = nullptr;
        EXPECT_EQ(device_->CreateImageSurface(kWidth, kHeight, format, &surface), D3D_OK);
        if (!surface) return nullptr;
        // Handed over before the lock, so that the early return below does not leave a surface
        // without an owner.
        keep(surface);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
        if (!locked.pBits) return nullptr;
        // Rows are found through Pitch, which counts bytes and may exceed kWidth * 4. Within a row
        // the step is one DWORD, so the fill suits 32-bit formats only.
        for (UINT y = 0; y < kHeight; ++y)
            for (UINT x = 0; x < kWidth; ++x)
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + std::size_t(y) * locked.Pitch)[x] = colour;
        surface->UnlockRect();
        return surface;
    }
    // Locks a single pixel, so pBits already points at it and no pitch is needed. The top byte is
    // masked off because X8R8G8B8 gives it no meaning. A refused lock answers 0xDEADBEEF, which no
    // masked colour can equal.
    static D3DCOLOR pixel(IDirect3DSurface8* surface, int x, int y) {
        D3DLOCKED_RECT locked{};
        // Right and bottom are exclusive: (109, 69) becomes {109, 69, 110, 70}, one pixel.
        RECT one = {x, y, x + 1, y + 1};
        if (FAILED(surface->LockRect(&locked, &one, D3DLOCK_READONLY)) || !locked.pBits) return 0xDEADBEEF;
        D3DCOLOR value = *static_cast<const DWORD*>(locked.pBits) & 0xFFFFFF;
        surface->UnlockRect();
        return value;
    }
    // Compares exactly, through hex() so that a mismatch prints as a colour. The surface must be
    // lockable.
    static void expectPixels(IDirect3DSurface8* surface, const std::vector<Probe>& probes, const char* row) {
        for (const Probe& p : probes)
            EXPECT_EQ(hex(pixel(surface, p.x, p.y)), hex(p.want)) << row << ": at (" << p.x << "," << p.y << ")";
    }
    // Red, with a blue rectangle at (100, 100)-(200, 150).
    void drawTarget() {
        // With no rectangles this covers the whole target, so it has to come before the blue one
        // or it would erase it.
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
        D3DRECT blue = {100, 100, 200, 150};
        ASSERT_EQ(device_->Clear(1, &blue, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    }
};

TEST_F(BackBufferCopy, BackBufferIsTheModesRenderTarget) {
    SKIP_WITHOUT_DEVICE();
    IDirect3DSurface8* back = backBuffer();
    ASSERT_NE(back, nullptr);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(back->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Type, D3DRTYPE_SURFACE);
    EXPECT_EQ(desc.Usage, DWORD(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(desc.Width, kWidth);
    EXPECT_EQ(desc.Height, kHeight);
    IDirect3DSurface8* again = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &again), D3D_OK);
    EXPECT_EQ(again, back) << "one surface for back buffer 0";
    // The second call took a reference of its own, even though the pointer is the same one.
    again->Release();
    IDirect3DSurface8* none = nullptr;
    // Valid indices run from 0 to BackBufferCount - 1, so the count itself is the first one out of
    // range: with two buffers, index 2.
    EXPECT_EQ(device_->GetBackBuffer(parameters_.BackBufferCount, D3DBACKBUFFER_TYPE_MONO, &none), D3DERR_INVALIDCALL)
        << "a back buffer past the count";
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3DERR_INVALIDCALL)
        << "a back buffer asked for without D3DPRESENTFLAG_LOCKABLE_BACKBUFFER";
}

TEST_F(BackBufferCopy, RectanglesLandAtTheirPoints) {
    SKIP_WITHOUT_DEVICE();
    drawTarget();
    IDirect3DSurface8* back = backBuffer();
    IDirect3DSurface8* copy = image(kGrey);
    ASSERT_TRUE(back && copy);
    // The blue rectangle's top-left corner and a red strip left of it, each to a point of its own.
    RECT rects[] = {{100, 100, 200, 150}, {40, 300, 60, 310}};
    POINT points[] = {{10, 20}, {500, 400}};
    ASSERT_EQ(device_->CopyRects(back, rects, 2, copy, points), D3D_OK);
    // The first rectangle is 100 by 50, so at (10, 20) its last pixel is (109, 69). The second is
    // 20 by 10 and ends at (519, 409). (100, 100) stays grey because blue stood there in the
    // source, not in the copy.
    expectPixels(copy,
                 {{10, 20, kBlue}, {109, 69, kBlue}, {110, 20, kGrey}, {10, 70, kGrey}, {9, 20, kGrey},
                  {500, 400, kRed}, {519, 409, kRed}, {520, 400, kGrey}, {500, 410, kGrey}, {100, 100, kGrey}},
                 "two rectangles to two points");
    // No rectangles: the whole surface, each pixel where it was.
    ASSERT_EQ(device_->CopyRects(back, nullptr, 0, copy, nullptr), D3D_OK);
    // (10, 20) was blue after the first copy; it turns red only if this one replaces the whole
    // surface.
    expectPixels(copy, {{10, 20, kRed}, {100, 100, kBlue}, {199, 149, kBlue}, {200, 149, kRed}, {639, 479, kRed}},
                 "the whole back buffer");
}

TEST_F(BackBufferCopy, ImageSurfacesCopyIntoTheBackBufferAndEachOther) {
    SKIP_WITHOUT_DEVICE();
    drawTarget();
    IDirect3DSurface8* back = backBuffer();
    IDirect3DSurface8* green = image(kGreen);
    IDirect3DSurface8* grey = image(kGrey);
    ASSERT_TRUE(back && green && grey);
    RECT rect = {0, 0, 50, 40};
    POINT at = {300, 200};
    ASSERT_EQ(device_->CopyRects(green, &rect, 1, back, &at), D3D_OK);
    // This back buffer cannot be locked, hence the Readback. The block is 50 by 40, so from (300,
    // 200) it ends at (349, 239).
    expectProbes(Readback::backBuffer(device_),
                 {{300, 200, kGreen}, {349, 239, kGreen}, {350, 200, kRed}, {300, 240, kRed}, {150, 120, kBlue}}, 0,
                 "green block on the back buffer");
    ASSERT_EQ(device_->CopyRects(green, &rect, 1, grey, &at), D3D_OK);
    expectPixels(grey, {{300, 200, kGreen}, {349, 239, kGreen}, {350, 239, kGrey}, {299, 200, kGrey}},
                 "green block on grey");
}

// A rectangle and point that CopyRects must turn down, used as the second pair of a call. The
// destination's format belongs to the row, so that a mismatch can be tried with a rectangle that
// fits.
struct RefusedRow {
    const char* name;
    RECT rect;
    POINT at;
    D3DFORMAT destination;
};
// Direct3D 8 copies without conversion, stretching or clipping.
const RefusedRow kRefusedRows[] = {
    {"another format", {0, 0, 10, 10}, {0, 0}, D3DFMT_A8R8G8B8},
    {"a rectangle past the source's right edge", {630, 0, 650, 10}, {0, 0}, D3DFMT_X8R8G8B8},
    {"a rectangle past the source's bottom", {0, 470, 10, 490}, {0, 0}, D3DFMT_X8R8G8B8},
    {"an empty rectangle", {10, 10, 10, 20}, {0, 0}, D3DFMT_X8R8G8B8},
    {"a rectangle turned inside out", {20, 10, 10, 20}, {0, 0}, D3DFMT_X8R8G8B8},
    {"a point that pushes it past the destination", {0, 0, 20, 20}, {630, 0}, D3DFMT_X8R8G8B8},
    {"a point left of the destination", {0, 0, 20, 20}, {-5, 0}, D3DFMT_X8R8G8B8},
};

TEST_F(BackBufferCopy, CopiesThatDoNotFitAreRefusedWhole) {
    SKIP_WITHOUT_DEVICE();
    drawTarget();
    IDirect3DSurface8* back = backBuffer();
    ASSERT_NE(back, nullptr);
    for (const RefusedRow& row : kRefusedRows) {
        SCOPED_TRACE(row.name);
        // A new grey surface for each row, so that pixels copied by mistake in one row cannot show
        // up in the next.
        IDirect3DSurface8* copy = image(kGrey, row.destination);
        ASSERT_NE(copy, nullptr);
        // A good rectangle first: nothing at all is copied when a later one is refused.
        RECT rects[] = {{100, 100, 110, 110}, row.rect};
        POINT points[] = {{300, 300}, row.at};
        EXPECT_EQ(device_->CopyRects(back, rects, 2, copy, points), D3DERR_INVALIDCALL);
        EXPECT_EQ(hex(pixel(copy, 300, 300)), hex(kGrey)) << "the good rectangle was copied";
    }
}

TEST_F(BackBufferCopy, MissingSurfacesAreRefused) {
    SKIP_WITHOUT_DEVICE();
    IDirect3DSurface8* back = backBuffer();
    IDirect3DSurface8* copy = image(kGrey);
    ASSERT_TRUE(back && copy);
    // Null and 0 ask for the whole surface, so the surfaces themselves are the only thing wrong
    // with these three calls.
    EXPECT_EQ(device_->CopyRects(back, nullptr, 0, nullptr, nullptr), D3DERR_INVALIDCALL) << "no destination";
    EXPECT_EQ(device_->CopyRects(nullptr, nullptr, 0, copy, nullptr), D3DERR_INVALIDCALL) << "no source";
    EXPECT_EQ(device_->CopyRects(copy, nullptr, 0, copy, nullptr), D3DERR_INVALIDCALL) << "onto itself";
}

TEST_F(BackBufferCopy, HeldBackBufferBlocksReset) {
    SKIP_WITHOUT_DEVICE();
    // Not passed to keep(), because this case must drop the reference itself between the two
    // Resets.
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    EXPECT_EQ(device_->Reset(&parameters_), D3DERR_INVALIDCALL) << "a back buffer is still referenced";
    back->Release();
    // Only the Reset that should succeed needs the focus, so the refusal above is tested before
    // this skip.
    if (!window_.hasFocus()) GTEST_SKIP() << "the device window lost the focus; Reset cannot succeed";
    EXPECT_EQ(device_->Reset(&parameters_), D3D_OK) << "once it is released";
}

class LockableBackBuffer : public BackBufferCopy {
protected:
    // Set in the constructor because SetUp() hands parameters_ to CreateDevice; in the test's body
    // it would come too late.
    LockableBackBuffer() { parameters_.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER; }
};

TEST_F(LockableBackBuffer, LockReadsAndWritesTheBackBuffer) {
    SKIP_WITHOUT_DEVICE();
    drawTarget();
    IDirect3DSurface8* back = backBuffer();
    ASSERT_NE(back, nullptr);
    expectPixels(back, {{150, 120, kBlue}, {50, 50, kRed}}, "read through LockRect");
    D3DLOCKED_RECT locked{};
    RECT block = {400, 300, 420, 310};
    ASSERT_EQ(back->LockRect(&locked, &block, 0), D3D_OK);
    ASSERT_NE(locked.pBits, nullptr) << "a lock that succeeded gave no texels";
    D3DLOCKED_RECT again{};
    EXPECT_EQ(back->LockRect(&again, nullptr, 0), D3DERR_INVALIDCALL) << "locked twice";
    // pBits points at (400, 300), the block's corner, so both loops start at 0 and the last pixel
    // written is (419, 309).
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + std::size_t(y) * locked.Pitch)[x] = kGreen;
    // The lock must end before the readback, whose CopyRects reads this same surface.
    ASSERT_EQ(back->UnlockRect(), D3D_OK);
    expectProbes(Readback::backBuffer(device_),
                 {{400, 300, kGreen}, {419, 309, kGreen}, {420, 300, kRed}, {400, 310, kRed}, {150, 120, kBlue}}, 0,
                 "written through LockRect");
}

}  // namespace
}  // namespace conformance
