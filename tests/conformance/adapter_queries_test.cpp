// The adapter, mode, format and capability queries the config tool makes, without a device.
#include "tests/conformance/conformance.h"

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <utility>

namespace conformance {
namespace {

// Asks the Direct3D 8 interface about adapters, modes, formats and capabilities and compares each
// answer with an exact result, without a working device ever being wanted. The fixture makes one
// interface per test; a test then walks the mode list or loops over a table whose rows hold a
// question and the HRESULT expected. D3DERR_INVALIDCALL stands for a malformed question, such as
// an adapter ordinal out of range or a null pointer, and D3DERR_NOTAVAILABLE for a well-formed one
// the device says no to. Row names, traces and messages are quoted in part by
// allowed_differences.cpp, so rewording one here means rewording it there.
class AdapterQueries : public ConformanceTest {
protected:
    // The result is not checked here: a null d3d_ is left for each test to turn into a skip.
    void SetUp() override {
        ConformanceTest::SetUp();
        d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    }
    // Runs after a skipped test too, hence the null test. The base class tears down first, and the
    // interface goes last with an expected count of 0, so a reference still held by anything the
    // test made shows up as a failure.
    void TearDown() override {
        ConformanceTest::TearDown();
        if (d3d_) {
            EXPECT_EQ(d3d_->Release(), 0u);
        }
    }
    // Collects the default adapter's modes by asking for one index after another until the answer
    // is no longer D3D_OK. It relies on the list ending in an error, which
    // ModeListEndsWithInvalidCallAtItsCount checks.
    std::vector<D3DDISPLAYMODE> modes() {
        std::vector<D3DDISPLAYMODE> list;
        D3DDISPLAYMODE mode{};
        // The list's size doubles as the next index: with three modes held, index 3 is asked for.
        while (d3d_->EnumAdapterModes(D3DADAPTER_DEFAULT, UINT(list.size()), &mode) == D3D_OK) {
            list.push_back(mode);
            // Stops an implementation that accepts every index from looping for ever. The test
            // comes after the push, so such a list ends at 1001 entries.
            if (list.size() > 1000) break;
        }
        return list;
    }
    IDirect3D8* d3d_ = nullptr;
};

// GTEST_SKIP returns from the function it stands in, so this has to be written in the test body
// itself, ahead of the first use of d3d_; inside a helper it would leave only the helper.
#define SKIP_WITHOUT_D3D() \
    if (!d3d_) GTEST_SKIP() << "no Direct3D 8: Direct3DCreate8 returned null (no display or no OpenGL 3.3)"

// Tuples compare member by member from the left, so this order of members is the sort order the
// list must have: 640x480 comes before 800x600 whatever the formats, and at one size the format
// decides before the refresh rate does. Equal keys mean the same mode.
auto key(const D3DDISPLAYMODE& m) { return std::make_tuple(m.Width, m.Height, DWORD(m.Format), m.RefreshRate); }

TEST_F(AdapterQueries, ModeListEndsWithInvalidCallAtItsCount) {
    SKIP_WITHOUT_D3D();
    UINT count = d3d_->GetAdapterModeCount(D3DADAPTER_DEFAULT);
    // An empty list would satisfy the size comparison below with 0 on both sides, so it ends the
    // test here.
    ASSERT_GT(count, 0u);
    EXPECT_EQ(modes().size(), count);
    D3DDISPLAYMODE mode{};
    // Valid indices run from 0 to count - 1, which makes count itself the first one to be refused.
    EXPECT_EQ(d3d_->EnumAdapterModes(D3DADAPTER_DEFAULT, count, &mode), D3DERR_INVALIDCALL);
    // Adapter ordinals start at 0 as well, so the number of adapters is the first ordinal without
    // an adapter.
    UINT past = d3d_->GetAdapterCount();
    EXPECT_EQ(d3d_->EnumAdapterModes(past, 0, &mode), D3DERR_INVALIDCALL);
    // This call returns a count and has no way to report an error code, so a missing adapter shows
    // as zero modes.
    EXPECT_EQ(d3d_->GetAdapterModeCount(past), 0u);
}

TEST_F(AdapterQueries, ModeListHoldsTheDesktopModeAndSizesUpToIt) {
    SKIP_WITHOUT_D3D();
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
    std::vector<D3DDISPLAYMODE> list = modes();
    // Compares all four members, so a mode of the desktop's size in another format does not count.
    // Both a missing desktop mode (0) and a repeated one (2) fail.
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const D3DDISPLAYMODE& m) { return key(m) == key(desktop); }), 1)
        << "the desktop mode " << desktop.Width << "x" << desktop.Height << " format " << desktop.Format
        << " must be listed once";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const D3DDISPLAYMODE& m = list[i];
        SCOPED_TRACE("mode " + std::to_string(i) + ": " + std::to_string(m.Width) + "x" + std::to_string(m.Height) +
                     " format " + std::to_string(m.Format));
        // The width and height checks share one message, so a single entry in the allowed
        // differences covers both.
        EXPECT_GE(m.Width, 640u) << "at least 640 by 480";
        EXPECT_GE(m.Height, 480u) << "at least 640 by 480";
        EXPECT_LE(m.Width, desktop.Width);
        EXPECT_LE(m.Height, desktop.Height);
        EXPECT_EQ(m.RefreshRate, desktop.RefreshRate) << "the monitor's mode never changes";
        // Ties the list to CheckDeviceType: a mode that is listed must also be usable full screen
        // with a back buffer of its own format.
        EXPECT_EQ(d3d_->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m.Format, m.Format, FALSE), D3D_OK);
        if (i > 0) {
            // Strictly less than the neighbour before it proves both the order and the absence of
            // repeats in one pass, since two equal keys would fail as well.
            EXPECT_LT(key(list[i - 1]), key(m)) << "sorted by width, height, format, refresh, no repeats";
        }
    }
}

TEST_F(AdapterQueries, OnTheTestScreenTheCommonSizesUpTo1280x1024AreOffered) {
    SKIP_WITHOUT_D3D();
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
    // The exact list of sizes depends on the desktop, as larger modes are not offered, so on
    // another screen the expectation below would not hold.
    if (desktop.Width != 1280 || desktop.Height != 1024 || desktop.Format != D3DFMT_X8R8G8B8)
        GTEST_SKIP() << "expects the 1280x1024 32-bit screen of ./test";
    // Sets drop the refresh rate and the order, which other checks cover, and leave just which
    // sizes exist at each depth.
    std::set<std::pair<UINT, UINT>> sizes32, sizes16;
    int sixteenBitFormats = 0;
    for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5})
        sixteenBitFormats += d3d_->CheckDeviceType(0, D3DDEVTYPE_HAL, format, format, FALSE) == D3D_OK;
    EXPECT_LE(sixteenBitFormats, 1) << "one 16-bit format, or the config tool lists each size twice as \"16 bit\"";
    for (const D3DDISPLAYMODE& m : modes()) {
        if (m.Format == D3DFMT_X8R8G8B8) sizes32.insert({m.Width, m.Height});
        if (m.Format == D3DFMT_R5G6B5 || m.Format == D3DFMT_X1R5G5B5) sizes16.insert({m.Width, m.Height});
    }
    std::set<std::pair<UINT, UINT>> want = {{640, 480},  {800, 600},  {1024, 768}, {1152, 864},
                                            {1280, 720}, {1280, 800}, {1280, 960}, {1280, 1024}};
    EXPECT_EQ(sizes32, want);
    // Having no 16-bit modes at all is accepted; having some of the sizes but not all is not.
    if (!sizes16.empty()) {
        EXPECT_EQ(sizes16, want) << "16-bit modes come in the same sizes as the 32-bit ones";
    }
}

TEST_F(AdapterQueries, IdentifierDescribesTheRenderer) {
    SKIP_WITHOUT_D3D();
    ASSERT_GE(d3d_->GetAdapterCount(), 1u);
    D3DADAPTER_IDENTIFIER8 id{};
    ASSERT_EQ(d3d_->GetAdapterIdentifier(D3DADAPTER_DEFAULT, D3DENUM_NO_WHQL_LEVEL, &id), D3D_OK);
    // The length is bounded by the array. A description without a terminator gives a length equal
    // to the array's size, which fails the check two lines down instead of reading past the end.
    std::string description(id.Description, strnlen(id.Description, sizeof id.Description));
    EXPECT_FALSE(description.empty());
    EXPECT_LT(description.size(), sizeof id.Description) << "NUL-terminated";
    // The flag passed above asks for no WHQL lookup, so the level has to come back as 0.
    EXPECT_EQ(id.WHQLLevel, 0u);
    EXPECT_EQ(d3d_->GetAdapterIdentifier(d3d_->GetAdapterCount(), 0, &id), D3DERR_INVALIDCALL);
    // Zero flags are valid too, which shows that the refusal just before came from the ordinal and
    // not from the flags.
    EXPECT_EQ(d3d_->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &id), D3D_OK);
    EXPECT_EQ(d3d_->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 1, &id), D3DERR_INVALIDCALL) << "no such flag";
    // A valid flag does not excuse an unknown bit beside it: the whole value is refused.
    EXPECT_EQ(d3d_->GetAdapterIdentifier(D3DADAPTER_DEFAULT, D3DENUM_NO_WHQL_LEVEL | 4, &id), D3DERR_INVALIDCALL);
}

// One CheckDeviceType question. The display format and the back buffer's are separate columns
// because the answer depends on the pair, as with A8R8G8B8, which is accepted over X8R8G8B8 but
// not as a display format itself.
struct DeviceTypeRow {
    const char* name;
    UINT adapter;
    D3DDEVTYPE type;
    D3DFORMAT display, backBuffer;
    BOOL windowed;
    HRESULT want;
};
const DeviceTypeRow kDeviceTypeRows[] = {
    // Full screen: the back buffer takes the display mode's format (A8R8G8B8 over X8R8G8B8).
    {"32-bit full screen", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE, D3D_OK},
    {"alpha back buffer on a 32-bit mode", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE, D3D_OK},
    {"16-bit back buffer on a 32-bit mode", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, FALSE,
     D3DERR_NOTAVAILABLE},
    {"a display format no mode has", 0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, FALSE,
     D3DERR_NOTAVAILABLE},
    // Only the hardware device exists; a bad ordinal is the caller's error.
    {"reference device", 0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE, D3DERR_NOTAVAILABLE},
    {"no such adapter", 99, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE, D3DERR_INVALIDCALL},
};

TEST_F(AdapterQueries, CheckDeviceTypeAcceptsTheModeFormats) {
    SKIP_WITHOUT_D3D();
    for (const DeviceTypeRow& row : kDeviceTypeRows) {
        SCOPED_TRACE(row.name);
        // Compares the exact code rather than success or failure, so a missing adapter and an
        // unsupported device type cannot be mistaken for one another.
        EXPECT_EQ(d3d_->CheckDeviceType(row.adapter, row.type, row.display, row.backBuffer, row.windowed), row.want);
    }
}

// The order of the rows counts as well as their content, because the test keeps the last format
// that fits.
struct DepthRow {
    D3DFORMAT format;
    bool offered;
};
// The config tool's candidates in its order; GL offers D16, D24S8 and D24X8.
const DepthRow kDepthRows[] = {
    {D3DFMT_D15S1, false}, {D3DFMT_D16_LOCKABLE, false}, {D3DFMT_D16, true},  {D3DFMT_D24S8, true},
    {D3DFMT_D24X4S4, false}, {D3DFMT_D24X8, true},       {D3DFMT_D32, false},
};

TEST_F(AdapterQueries, DepthFormatsAndTheConfigToolsChoice) {
    SKIP_WITHOUT_D3D();
    // Stays D3DFMT_UNKNOWN if nothing fits, which then fails the final check.
    D3DFORMAT chosen = D3DFMT_UNKNOWN;
    for (const DepthRow& row : kDepthRows) {
        // Rows have no name, so the format's number identifies them in the output; the allowed
        // differences refer to D3DFMT_D16_LOCKABLE as "depth format 70".
        SCOPED_TRACE("depth format " + std::to_string(row.format));
        HRESULT want = row.offered ? D3D_OK : D3DERR_NOTAVAILABLE;
        HRESULT format = d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                                 D3DRTYPE_SURFACE, row.format);
        // A format may exist as a depth surface and still not go with a given render target, so
        // both questions are asked, and a candidate has to pass both to be chosen.
        HRESULT match = d3d_->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, row.format);
        EXPECT_EQ(format, want);
        EXPECT_EQ(match, want);
        // Each fit overwrites the one before. With the table as it stands the choice goes D16,
        // D24S8, D24X8 and ends there, since D32 is refused. Moving D24S8 behind D24X8 would
        // change the result.
        if (format == D3D_OK && match == D3D_OK) chosen = row.format;
    }
    EXPECT_EQ(chosen, D3DFMT_D24X8) << "the last candidate that fits";
}

// One CheckDeviceFormat question, always put against an X8R8G8B8 adapter format and the hardware
// device of adapter 0.
struct FormatRow {
    const char* name;
    DWORD usage;
    D3DRESOURCETYPE type;
    D3DFORMAT format;
    HRESULT want;
};
// D16 is refused here as a texture though kDepthRows expects it as a depth-stencil surface: the
// answer belongs to the usage, type and format together.
const FormatRow kFormatRows[] = {
    {"A8R8G8B8 texture", 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
    {"X8R8G8B8 texture", 0, D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8, D3D_OK},
    {"R5G6B5 texture", 0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, D3D_OK},
    {"X1R5G5B5 texture", 0, D3DRTYPE_TEXTURE, D3DFMT_X1R5G5B5, D3D_OK},
    {"A1R5G5B5 texture", 0, D3DRTYPE_TEXTURE, D3DFMT_A1R5G5B5, D3D_OK},
    {"A4R4G4B4 texture", 0, D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4, D3D_OK},
    {"palettised texture", 0, D3DRTYPE_TEXTURE, D3DFMT_P8, D3DERR_NOTAVAILABLE},
    {"24-bit texture", 0, D3DRTYPE_TEXTURE, D3DFMT_R8G8B8, D3DERR_NOTAVAILABLE},
    {"render-target texture", D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8, D3DERR_NOTAVAILABLE},
    {"depth format as a texture", 0, D3DRTYPE_TEXTURE, D3DFMT_D16, D3DERR_NOTAVAILABLE},
};

TEST_F(AdapterQueries, CheckDeviceFormatForTextures) {
    SKIP_WITHOUT_D3D();
    for (const FormatRow& row : kFormatRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, row.usage, row.type, row.format), row.want);
    }
}

// A plain function pointer is enough, as the lambdas in the table capture nothing. Each condition
// gets a row of its own so that a failure names the option concerned.
struct CapsRow {
    const char* name;
    bool (*holds)(const D3DCAPS8&);
};
// What the config tool reads to enable its options, each of which this device can draw.
const CapsRow kCapsRows[] = {
    {"hardware lights", [](const D3DCAPS8& c) { return c.MaxActiveLights > 0; }},
    {"linear filtering", [](const D3DCAPS8& c) { return (c.TextureFilterCaps & D3DPTFILTERCAPS_MINFLINEAR) != 0; }},
    {"mip-mapping", [](const D3DCAPS8& c) { return (c.TextureCaps & D3DPTEXTURECAPS_MIPMAP) != 0; }},
    {"W-buffering", [](const D3DCAPS8& c) { return (c.RasterCaps & D3DPRASTERCAPS_WBUFFER) != 0; }},
    {"environment mapping", [](const D3DCAPS8& c) {
         // Needs two stages that can each sample a texture, plus both modulate operations; a
         // device with the operations but a single texture at a time does not qualify.
         return c.MaxTextureBlendStages > 1 && c.MaxSimultaneousTextures > 1 &&
                (c.TextureOpCaps & D3DTEXOPCAPS_MODULATE) && (c.TextureOpCaps & D3DTEXOPCAPS_MODULATE2X);
     }},
    {"source blend SRCCOLOR", [](const D3DCAPS8& c) { return (c.SrcBlendCaps & D3DPBLENDCAPS_SRCCOLOR) != 0; }},
    {"destination blend DESTCOLOR", [](const D3DCAPS8& c) { return (c.DestBlendCaps & D3DPBLENDCAPS_DESTCOLOR) != 0; }},
    {"destination blend SRCCOLOR", [](const D3DCAPS8& c) { return (c.DestBlendCaps & D3DPBLENDCAPS_SRCCOLOR) != 0; }},
    {"anisotropic filtering exactly when the anisotropy is at least 2", [](const D3DCAPS8& c) {
         // The two must agree in both directions: the filter flag with a maximum anisotropy of 1
         // fails, and so does an anisotropy of 16 without the flag. Neither flag nor anisotropy
         // passes.
         bool filter = (c.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC) != 0;
         return filter == (c.MaxAnisotropy >= 2);
     }},
    {"textures of at least 256 texels and any size", [](const D3DCAPS8& c) {
         // Either restriction flag alone is enough to fail, since the mask tests both bits at
         // once.
         return c.MaxTextureWidth >= 256 && c.MaxTextureHeight >= 256 &&
                !(c.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY));
     }},
    {"the hardware device of adapter 0", [](const D3DCAPS8& c) {
         return c.DeviceType == D3DDEVTYPE_HAL && c.AdapterOrdinal == 0;
     }},
};

TEST_F(AdapterQueries, CapsOfferEveryOptionOfTheConfigTool) {
    SKIP_WITHOUT_D3D();
    D3DCAPS8 caps{};
    // Ends the test on failure, because the rows would otherwise judge a structure of zeros.
    ASSERT_EQ(d3d_->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    // Goes on after a failed row, so one run reports every option that is missing.
    for (const CapsRow& row : kCapsRows) EXPECT_TRUE(row.holds(caps)) << row.name;
    // The rows have already been judged, so caps can serve again as a mere place to write.
    EXPECT_EQ(d3d_->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE)
        << "caps of the reference device";
    EXPECT_EQ(d3d_->GetDeviceCaps(d3d_->GetAdapterCount(), D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
}

// Holds a whole call instead of its arguments, because the rows go to different methods. The
// interface is handed in when the row is run, which lets the table exist before any interface
// does.
struct QueryRow {
    const char* name;
    std::function<HRESULT(IDirect3D8*)> call;
    HRESULT want;
};

// Checks on arguments and device types, and the pairs of display and back-buffer formats, as
// every device answers them. The test screen's desktop and the double's are X8R8G8B8, with a
// mode of 640 by 480 in it.
const std::vector<QueryRow>& argumentRows() {
    // Built at the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const std::vector<QueryRow> rows = {
        {"the display mode of no such adapter",
         [](IDirect3D8* d) {
             // Asks for the count at run time, so the ordinal is out of range however many
             // adapters the machine has.
             D3DDISPLAYMODE mode{};
             return d->GetAdapterDisplayMode(d->GetAdapterCount(), &mode);
         },
         D3DERR_INVALIDCALL},
        {"caps of the software device",
         [](IDirect3D8* d) {
             D3DCAPS8 caps{};
             return d->GetDeviceCaps(0, D3DDEVTYPE_SW, &caps);
         },
         D3DERR_NOTAVAILABLE},
        {"a device type that does not exist",
         [](IDirect3D8* d) {
             // The device types begin at 1, so 0 names none of them. That makes it a bad argument,
             // unlike the software device, which is a real type that is not available.
             return d->CheckDeviceType(0, D3DDEVTYPE(0), D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE);
         },
         D3DERR_INVALIDCALL},
        {"windowed on the desktop's format",
         [](IDirect3D8* d) { return d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE); },
         D3D_OK},
        {"windowed with alpha on the desktop's format",
         [](IDirect3D8* d) { return d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE); },
         D3D_OK},
        {"windowed on a display format that is not the desktop's",
         [](IDirect3D8* d) { return d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE); },
         D3DERR_NOTAVAILABLE},
        {"windowed with a 16-bit back buffer on the 32-bit desktop",
         [](IDirect3D8* d) { return d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, TRUE); },
         D3DERR_NOTAVAILABLE},
        {"windowed on the software device",
         [](IDirect3D8* d) { return d->CheckDeviceType(0, D3DDEVTYPE_SW, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE); },
         D3DERR_NOTAVAILABLE},
        {"a texture on an adapter format no mode has",
         [](IDirect3D8* d) {
             // The texture format asked for is one kFormatRows accepts, so the refusal can only
             // come from the adapter format.
             return d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8);
         },
         D3DERR_NOTAVAILABLE},
        {"a depth format of no depth-stencil surface",
         [](IDirect3D8* d) {
             // D16 passes as a surface in kDepthRows; only the resource type differs here.
             return d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE,
                                         D3DFMT_D16);
         },
         D3DERR_NOTAVAILABLE},
        {"a colour format as a depth-stencil surface",
         [](IDirect3D8* d) {
             // The reverse of the row before: the right resource type with a format that holds no
             // depth.
             return d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                         D3DFMT_X8R8G8B8);
         },
         D3DERR_NOTAVAILABLE},
        {"a plain surface",
         [](IDirect3D8* d) {
             return d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8);
         },
         D3D_OK},
        {"a cube texture",
         [](IDirect3D8* d) {
             // Takes the same format and usage as the accepted 2D texture, so it is the cube type
             // that is refused.
             return d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8);
         },
         D3DERR_NOTAVAILABLE},
        {"a texture format of the reference device",
         [](IDirect3D8* d) {
             return d->CheckDeviceFormat(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8);
         },
         D3DERR_NOTAVAILABLE},
        {"a texture format of no such adapter",
         [](IDirect3D8* d) {
             // Everything but the ordinal is acceptable, which pins the refusal to the adapter and
             // its code to D3DERR_INVALIDCALL.
             return d->CheckDeviceFormat(d->GetAdapterCount(), D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                         D3DFMT_A8R8G8B8);
         },
         D3DERR_INVALIDCALL},
        {"a depth match on an adapter format no mode has",
         [](IDirect3D8* d) {
             // D16 matches an X8R8G8B8 render target when the adapter format is X8R8G8B8, so this
             // row isolates the adapter format.
             return d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D16);
         },
         D3DERR_NOTAVAILABLE},
        {"a depth match with a depth format as the render target",
         [](IDirect3D8* d) {
             return d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_D16, D3DFMT_D16);
         },
         D3DERR_NOTAVAILABLE},
        {"a depth match on the reference device",
         [](IDirect3D8* d) {
             return d->CheckDepthStencilMatch(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D16);
         },
         D3DERR_NOTAVAILABLE},
        {"a depth match on no such adapter",
         [](IDirect3D8* d) {
             return d->CheckDepthStencilMatch(d->GetAdapterCount(), D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                              D3DFMT_D16);
         },
         D3DERR_INVALIDCALL},
        {"no multisampling",
         [](IDirect3D8* d) {
             // The accepted case that the next three are measured against; each of them changes
             // one argument.
             return d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, FALSE, D3DMULTISAMPLE_NONE);
         },
         D3D_OK},
        {"two samples",
         [](IDirect3D8* d) {
             return d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, FALSE, D3DMULTISAMPLE_2_SAMPLES);
         },
         D3DERR_NOTAVAILABLE},
        {"no multisampling on the reference device",
         [](IDirect3D8* d) {
             return d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, FALSE, D3DMULTISAMPLE_NONE);
         },
         D3DERR_NOTAVAILABLE},
        {"no multisampling on no such adapter",
         [](IDirect3D8* d) {
             return d->CheckDeviceMultiSampleType(d->GetAdapterCount(), D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, FALSE,
                                                  D3DMULTISAMPLE_NONE);
         },
         D3DERR_INVALIDCALL},
    };
    return rows;
}

TEST_F(AdapterQueries, ArgumentsDeviceTypesAndFormatPairs) {
    SKIP_WITHOUT_D3D();
    // The row's name is the only thing that tells failures apart here, as there is no trace.
    for (const QueryRow& row : argumentRows()) EXPECT_EQ(row.call(d3d_), row.want) << row.name;
}

TEST_F(AdapterQueries, NoWhereToWriteIsAnInvalidCall) {
    SKIP_WITHOUT_D3D();
    // The vector is a temporary, but the range-based for keeps it alive until the loop is done.
    for (const QueryRow& row : std::vector<QueryRow>{
             {"an identifier", [](IDirect3D8* d) { return d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, nullptr); },
              D3DERR_INVALIDCALL},
             {"the display mode", [](IDirect3D8* d) { return d->GetAdapterDisplayMode(0, nullptr); },
              D3DERR_INVALIDCALL},
             {"the first mode", [](IDirect3D8* d) { return d->EnumAdapterModes(0, 0, nullptr); }, D3DERR_INVALIDCALL},
             {"caps", [](IDirect3D8* d) { return d->GetDeviceCaps(0, D3DDEVTYPE_HAL, nullptr); }, D3DERR_INVALIDCALL},
         }) {
        // The remaining arguments are valid in each row, so the null pointer is the one reason to
        // refuse.
        EXPECT_EQ(row.call(d3d_), row.want) << row.name << " into nothing";
    }
}

// With parameters false the call gets a null pointer in place of the presentation parameters.
struct CreateRow {
    const char* name;
    UINT adapter;
    D3DDEVTYPE type;
    bool parameters;
    HRESULT want;
};

// CreateDevice refuses what it can judge before it looks at the window, and hands out no device.
void expectCreateRows(IDirect3D8* d3d, const std::vector<CreateRow>& rows) {
    for (const CreateRow& row : rows) {
        // Made anew for each row, since CreateDevice takes the parameters through a pointer it may
        // write to.
        D3DPRESENT_PARAMETERS p = gameParameters();
        // Starts as a value that is neither null nor a real device, so the check below can tell a
        // pointer that was cleared from one that was left alone.
        IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(0x1);
        EXPECT_EQ(d3d->CreateDevice(row.adapter, row.type, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                    row.parameters ? &p : nullptr, &device),
                  row.want)
            << row.name;
        EXPECT_EQ(device, nullptr) << row.name << ": no device handed out";
        // Releases a device that was created against expectation. The marker value is excluded
        // because it points at no object and must not be called through.
        if (device && device != reinterpret_cast<IDirect3DDevice8*>(0x1)) device->Release();
    }
}

TEST_F(AdapterQueries, CreateDeviceRefusesOtherAdaptersAndDevices) {
    SKIP_WITHOUT_D3D();
    // The helper appends ": no device handed out" to the row name for its second check, which lets
    // the allowed differences single out that check from the returned code.
    expectCreateRows(d3d_, {
                               {"no such adapter", d3d_->GetAdapterCount(), D3DDEVTYPE_HAL, true, D3DERR_INVALIDCALL},
                               {"the reference device", 0, D3DDEVTYPE_REF, true, D3DERR_NOTAVAILABLE},
                               {"the software device", 0, D3DDEVTYPE_SW, true, D3DERR_NOTAVAILABLE},
                           });
}

TEST_F(AdapterQueries, CreateDeviceWithNothingToReadOrWriteIsAnInvalidCall) {
    SKIP_WITHOUT_D3D();
    expectCreateRows(d3d_, {{"no parameters", 0, D3DDEVTYPE_HAL, false, D3DERR_INVALIDCALL}});
    D3DPRESENT_PARAMETERS p = gameParameters();
    // Called directly because the helper always passes somewhere to put the device. The parameters
    // are filled in, so they are not what is missing.
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, nullptr),
              D3DERR_INVALIDCALL)
        << "nowhere to put the device";
}

TEST_F(AdapterQueries, InterfaceObjectsOnlyForTheSdkVersionsOfDirect3D8) {
    struct VersionRow {
        const char* name;
        UINT version;
        bool made;
    };
    // A version that should work comes first on purpose: without a display the refused versions
    // would pass for the wrong reason, and the first row skips before they are reached.
    for (const VersionRow& row : std::vector<VersionRow>{
             {"Direct3D 8.1", D3D_SDK_VERSION, true},
             {"Direct3D 8.0", 120, true},
             {"no version", 0, false},
             {"one past 8.1", D3D_SDK_VERSION + 1, false},
             {"Direct3D 9's", 32, false},
         }) {
        IDirect3D8* made = Direct3DCreate8(row.version);
        // Skips only if the fixture got no interface either. If it did, a null here is a real
        // failure and falls through to the check below.
        if (row.made && !made && !d3d_) GTEST_SKIP() << "no Direct3D 8 here at all";
        EXPECT_EQ(made != nullptr, row.made) << row.name;
        if (made) {
            // The fixture's own interface is still alive, so a count of 0 also shows that each
            // call makes a separate object.
            EXPECT_EQ(made->Release(), 0u) << row.name;
        }
    }
}

}  // namespace
}  // namespace conformance
