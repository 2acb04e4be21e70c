// The double's windows and adapters: the registry that its dialog manager and the config tool
// build on, and the adapter checks the config tool's survey reads.
#include "platform/fake/fake.h"

#include <gtest/gtest.h>

namespace {

// Texts of the destroyed windows, in the order their WM_DESTROY came. A window procedure has no
// fixture object to reach, so the list stands at file level, and SetUp must empty it or a test
// would see the windows of the one before.
std::vector<std::string> destroyed;

// The text is read while WM_DESTROY is handled, so a window renamed after its creation is recorded
// under its new name; 32 bytes keep at most 31 characters. Every message goes on to
// DefWindowProcA, which the WM_CLOSE test depends on.
LRESULT CALLBACK recordDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        char text[32];
        GetWindowTextA(window, text, sizeof text);
        destroyed.push_back(text);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Gives each test a fresh double with the class "Panel" registered and recordDestroy as its
// procedure.
class FakeWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the registration: a "Panel" left by an earlier test would make
        // RegisterClassA return 0.
        fake::reset();
        destroyed.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = recordDestroy;
        wc.lpszClassName = "Panel";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // Drops what the set-up itself logged, so that a test finds just its own calls.
        fake::clearLog();
    }
    // Asks for "panel" where "Panel" was registered, so each window made here also needs the class
    // lookup to ignore case. A child's id travels in the menu parameter, as Win32 has it.
    static HWND make(const char* text, DWORD style, HWND parent, int id) {
        return CreateWindowExA(0, "panel", text, style, 0, 0, 10, 10, parent, reinterpret_cast<HMENU>(id),
                               nullptr, nullptr);
    }
};

TEST_F(FakeWindows, ChildrenAreFoundByIdAndGoWithTheirParent) {
    const HWND top = make("top", WS_POPUP, nullptr, 0);
    const HWND first = make("first", WS_CHILD, top, 100);
    const HWND second = make("second", WS_CHILD | WS_DISABLED, top, 101);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetDlgItem(top, 100), first);
    EXPECT_EQ(GetDlgItem(top, 101), second);
    EXPECT_EQ(GetDlgItem(top, 102), nullptr);
    EXPECT_EQ(make("orphan", WS_CHILD, nullptr, 103), nullptr) << "a child needs its parent";

    EXPECT_FALSE(IsWindowEnabled(second));
    EXPECT_TRUE(EnableWindow(second, TRUE)) << "says it was disabled";
    EXPECT_TRUE(IsWindowEnabled(second));
    EXPECT_FALSE(EnableWindow(second, FALSE)) << "says it was enabled";

    EXPECT_TRUE(SetWindowTextA(first, "renamed"));
    // Room for three characters and the terminating zero: "renamed" becomes "ren", and the
    // returned 3 leaves the zero out.
    char text[4];
    EXPECT_EQ(GetWindowTextA(first, text, sizeof text), 3) << "cut to the buffer";
    EXPECT_STREQ(text, "ren");

    EXPECT_TRUE(DestroyWindow(top));
    // The children follow the parent in the order they were made, and the disabled one is told
    // like the other. "renamed" instead of "first" shows that the text was still readable during
    // WM_DESTROY.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"top", "renamed", "second"})) << "parent first";
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(DestroyWindow(top)) << "already gone";
    EXPECT_EQ(GetLastError(), 1400u);
    // Entry 0 is the creation of "top", entry 1 that of "first": 0x40000000 is WS_CHILD, hwnd1 the
    // parent, and 100 the id in the menu's place.
    EXPECT_EQ(fake::callsMatching({"CreateWindowExA"})[1], "CreateWindowExA(0x00000000,\"panel\",\"first\",0x40000000,0,0,10,10,hwnd1,100,"
                                "null,null)");
}

TEST_F(FakeWindows, ClassesAreRegisteredOnceAndUnregisteredWithoutWindows) {
    EXPECT_EQ(CreateWindowExA(0, "Nothing", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    WNDCLASSA again{};
    // Differs from the "Panel" of SetUp in case alone, so the refusal can only come from the name.
    again.lpszClassName = "PANEL";
    EXPECT_EQ(RegisterClassA(&again), 0) << "class names ignore case";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    const HWND window = make("top", WS_POPUP, nullptr, 0);
    EXPECT_FALSE(UnregisterClassA("Panel", nullptr)) << "a window of the class is still there";
    EXPECT_EQ(GetLastError(), 1412u);
    // The class can go only after its last window, so the same UnregisterClassA call that failed
    // above now succeeds.
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA("Panel", nullptr));
    EXPECT_EQ(fake::windowClass("Panel"), nullptr);
}

// recordDestroy does nothing of its own on WM_CLOSE. DefWindowProcA destroys the window, and the
// WM_DESTROY this sends comes back to recordDestroy, which is how "top" gets into the list.
TEST_F(FakeWindows, WmCloseToTheDefaultProcedureDestroysTheWindow) {
    const HWND top = make("top", WS_POPUP, nullptr, 0);
    SendMessageA(top, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_EQ(destroyed, std::vector<std::string>{"top"});
}

TEST(FakeUnsupported, FailsLoudlyAndLogsItsName) {
    fake::reset();
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    EXPECT_EQ(d3d->RegisterSoftwareDevice(nullptr), E_NOTIMPL);
    EXPECT_EQ(fake::calls().back(), "d3d1.RegisterSoftwareDevice(unsupported)");
    d3d->Release();
}

// One adapter with 16-bit modes refused for display, D24S8 as its only depth format.
struct CheckRow {
    const char* name;
    // A lambda without captures converts to a plain function pointer, so each row can hold a
    // different call and still sit in a constant table.
    HRESULT (*check)(IDirect3D8*);
    HRESULT expected;
};
// The expected results hold only for the adapter that ChecksAnswerFromTheDescribedAdapter sets up;
// a change to its modes, refused displays or depth formats must be matched here.
const CheckRow kChecks[] = {
    {"a listed display format with itself",
     [](IDirect3D8* d) { return d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE); },
     D3D_OK},
    {"an alpha back buffer on its display format",
     [](IDirect3D8* d) { return d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE); },
     D3D_OK},
    {"a refused display format",
     [](IDirect3D8* d) { return d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE); },
     D3DERR_NOTAVAILABLE},
    {"the reference rasteriser",
     [](IDirect3D8* d) { return d->CheckDeviceType(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE); },
     D3DERR_NOTAVAILABLE},
    {"a second adapter that is not there",
     [](IDirect3D8* d) { return d->CheckDeviceType(1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE); },
     D3DERR_INVALIDCALL},
    {"the listed depth format",
     [](IDirect3D8* d) {
         return d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                     D3DFMT_D24S8);
     },
     D3D_OK},
    {"a depth format not listed",
     [](IDirect3D8* d) {
         return d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                     D3DFMT_D16);
     },
     D3DERR_NOTAVAILABLE},
    {"a depth match on a listed format",
     [](IDirect3D8* d) {
         return d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24S8);
     },
     D3D_OK},
    {"a depth match on another",
     [](IDirect3D8* d) {
         // D24X8 has the same 24 depth bits as the listed D24S8 but is refused: the format itself
         // must be in the list.
         return d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24X8);
     },
     D3DERR_NOTAVAILABLE},
    {"the mode past the last",
     [](IDirect3D8* d) {
         // The adapter has two modes, numbered 0 and 1, so index 2 is the first one out of range.
         D3DDISPLAYMODE mode{};
         return d->EnumAdapterModes(0, 2, &mode);
     },
     D3DERR_INVALIDCALL},
};

TEST(FakeAdapters, ChecksAnswerFromTheDescribedAdapter) {
    fake::reset();
    // Starts from the default adapter and replaces just the fields the checks below read.
    fake::Adapter adapter = fake::defaultAdapter();
    adapter.description = "Second Hand Card";
    adapter.modes = {{640, 480, 60, D3DFMT_X8R8G8B8}, {640, 480, 75, D3DFMT_R5G6B5}};
    // R5G6B5 is also the format of the second mode, so the row for it tests the refusal and not a
    // missing mode.
    adapter.rejectedDisplays = {D3DFMT_R5G6B5};
    adapter.depthFormats = {D3DFMT_D24S8};
    fake::setAdapters({adapter});
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    for (const CheckRow& row : kChecks) EXPECT_EQ(row.check(d3d), row.expected) << row.name;

    D3DADAPTER_IDENTIFIER8 id{};
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &id), D3D_OK);
    EXPECT_STREQ(id.Description, "Second Hand Card");
    // The refused R5G6B5 mode still counts: refusing a display format does not shorten the mode
    // list.
    EXPECT_EQ(d3d->GetAdapterModeCount(0), 2u);

    // A full-screen device only in a listed mode, with a listed depth format.
    const HWND window = CreateWindowExA(0, "Missing", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // This test does not use the FakeWindows fixture, so no class is registered yet and the
    // creation must fail.
    EXPECT_EQ(window, nullptr);
    WNDCLASSA wc{};
    wc.lpszClassName = "W";
    RegisterClassA(&wc);
    // Zeroed, so Windowed is FALSE and the device is full-screen, which is what ties the back
    // buffer to the mode list. BackBufferCount starts at 0.
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 800;
    pp.BackBufferHeight = 600;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = CreateWindowExA(0, "W", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    IDirect3DDevice8* device = nullptr;
    const DWORD hardware = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, pp.hDeviceWindow, hardware, &pp, &device), D3DERR_INVALIDCALL)
        << "800x600 is not listed";
    // Now the size and format match the first mode, which leaves the depth format as the reason
    // for the next refusal.
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, pp.hDeviceWindow, hardware, &pp, &device), D3DERR_INVALIDCALL)
        << "D16 is not listed";
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    // Mode and depth format are both good by now, so the behaviour flags of 0 are the only thing
    // left to refuse. The next call differs from this one in the flags alone.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, pp.hDeviceWindow, 0, &pp, &device), D3DERR_INVALIDCALL)
        << "no vertex processing chosen";
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, pp.hDeviceWindow, hardware, &pp, &device), D3D_OK);
    // The caller's own structure is written to: the count went in as 0 and comes back as 1.
    EXPECT_EQ(pp.BackBufferCount, 1u) << "the count is filled in";
    EXPECT_EQ(fake::deviceState().behaviorFlags, hardware);
    D3DCAPS8 caps{};
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_TRUE(caps.DestBlendCaps & D3DPBLENDCAPS_DESTCOLOR) << "full capabilities by default";
    device->Release();
    d3d->Release();
}

}  // namespace
