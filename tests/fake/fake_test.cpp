// The recording double itself: log format, injected results, scripted input, clock, device
// loss, buffer memory and object lifetimes. Every logic test leans on these.
#include "platform/fake/fake.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Turns the end of the window into the end of the message loop: destroying the window posts
// WM_QUIT. Other messages get the default handling, which on WM_CLOSE destroys the window and so
// leads back here.
LRESULT CALLBACK quitOnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Windowed is left at zero by the initializer, and that is what makes the device full-screen. The
// loss test passes the same parameters to Reset as were used to create the device.
D3DPRESENT_PARAMETERS fullScreen640(HWND window) {
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    return pp;
}

// A window of a registered class, and a full-screen 640x480 device on it.
class FakeDouble : public ::testing::Test {
protected:
    // The double keeps its state outside the fixture, so it is reset before anything else. The log
    // is cleared last, to keep the window's creation out of what a test compares.
    void SetUp() override {
        fake::reset();
        WNDCLASSA wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
        wc.lpfnWndProc = quitOnDestroy;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DXClass";
        ASSERT_NE(RegisterClassA(&wc), 0);
        window = CreateWindowExA(0, "DXClass", "Game", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        fake::clearLog();
    }

    // A test that releases these objects itself must set the pointers to null, otherwise they
    // would be released a second time here. The device goes before the interface that created it.
    void TearDown() override {
        if (device) device->Release();
        if (d3d) d3d->Release();
    }

    void createDevice() {
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        D3DPRESENT_PARAMETERS pp = fullScreen640(window);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                    &device),
                  D3D_OK);
    }

    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
};

TEST_F(FakeDouble, LogsEachCallInTheDocumentedFormat) {
    createDevice();
    IDirect3DVertexBuffer8* vb = nullptr;
    // The 960 bytes are 30 vertices at the stride of 32 set below, enough for the 10 triangles
    // drawn. The format 274 is logged in hexadecimal, as 0x00000112.
    ASSERT_EQ(device->CreateVertexBuffer(960, D3DUSAGE_WRITEONLY, 274, D3DPOOL_MANAGED, &vb), D3D_OK);
    BYTE* bytes = nullptr;
    D3DMATRIX world{};
    vb->Lock(0, 960, &bytes, 0);
    vb->Unlock();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_AMBIENT, 0x44444444);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTexture(0, nullptr);
    device->SetVertexShader(274);
    device->SetStreamSource(0, vb, 32);
    // The two flags are 1 and 2 and are logged combined, as 0x00000003. The depth 1.0f appears as
    // a plain 1.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x0099B2FF, 1.0f, 0);
    device->BeginScene();
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 10);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    MessageBoxA(window, "Load Arena Mesh Failed.", "Fatal Error!", MB_ICONERROR);
    // The message is only queued. No loop runs in this test, so the window procedure never sees it
    // and no PostQuitMessage appears in the log.
    PostMessageA(window, WM_DESTROY, 0, 0);
    vb->Release();
    device->Release();
    d3d->Release();
    // Released by hand so that the releases are part of the expected log; the null pointers keep
    // TearDown from doing it again.
    device = nullptr;
    d3d = nullptr;

    // Objects and windows appear under a kind and a number, such as vb1 or hwnd1, never as
    // addresses, so the text is the same on every run. Drawing and state calls on the device have
    // no prefix, but its release is logged as dev1.Release().
    const std::vector<std::string> expected = {
        "Direct3DCreate8(220)",
        "d3d1.CreateDevice(0,1,hwnd1,0x00000040,pp)",
        "CreateVertexBuffer(960,0x00000008,0x00000112,1)",
        "vb1.Lock(0,960,0x00000000)",
        "vb1.Unlock()",
        "SetRenderState(D3DRS_CULLMODE,3)",
        "SetRenderState(D3DRS_AMBIENT,0x44444444)",
        "SetTextureStageState(1,D3DTSS_TEXCOORDINDEX,0x00030000)",
        "SetTransform(D3DTS_WORLD,m)",
        "SetTexture(0,null)",
        "SetVertexShader(0x00000112)",
        "SetStreamSource(0,vb1,32)",
        "Clear(0,null,0x00000003,0x0099B2FF,1,0)",
        "BeginScene()",
        "DrawPrimitive(D3DPT_TRIANGLELIST,0,10)",
        "EndScene()",
        "Present(null,null,null,null)",
        "MessageBoxA(hwnd1,\"Load Arena Mesh Failed.\",\"Fatal Error!\",0x00000010)",
        "PostMessageA(hwnd1,WM_DESTROY,0,0)",
        "vb1.Release()",
        "dev1.Release()",
        "d3d1.Release()",
    };
    // The whole log is compared, so an extra call or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(fake::calls(), expected);
}

TEST_F(FakeDouble, InjectedResultHitsOnlyItsOccurrence) {
    IDirectInput8* di = nullptr;
    ASSERT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                 reinterpret_cast<void**>(&di), nullptr),
              DI_OK);
    // The bare name counts calls on any object, starting at 1, so this hits the second
    // CreateDevice below and neither the first nor the third.
    fake::setResult("CreateDevice", 2, DIERR_DEVICENOTREG);
    IDirectInputDevice8* first = nullptr;
    // Starts as a non-null dummy. Only then does the null check after the failed call prove that
    // the double wrote to the out-parameter.
    IDirectInputDevice8* second = reinterpret_cast<IDirectInputDevice8*>(1);
    IDirectInputDevice8* third = nullptr;
    EXPECT_EQ(di->CreateDevice(GUID_SysKeyboard, &first, nullptr), DI_OK);
    EXPECT_EQ(di->CreateDevice(GUID_SysMouse, &second, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(second, nullptr) << "a failed call leaves its out-parameter null";
    EXPECT_EQ(di->CreateDevice(GUID_SysMouse, &third, nullptr), DI_OK);
    EXPECT_EQ(fake::liveObjects(), (std::vector<std::string>{"di1", "didev1", "didev2"}))
        << "the failed call created nothing";

    // A qualified name counts its own object only and wins over the bare name.
    fake::setResultAlways("Acquire", DIERR_OTHERAPPHASPRIO);
    // Only the first Acquire on didev2 succeeds. Its second call has no qualified result left and
    // falls back to the rule for the bare name.
    fake::setResult("didev2.Acquire", 1, DI_OK);
    // The data formats come first because a device without one refuses Acquire for a reason of its
    // own, as the input test below shows.
    first->SetDataFormat(&c_dfDIKeyboard);
    third->SetDataFormat(&c_dfDIMouse);
    EXPECT_EQ(first->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(third->Acquire(), DI_OK);
    EXPECT_EQ(third->Acquire(), DIERR_OTHERAPPHASPRIO) << "the second call on didev2";

    // Entry points that return handles fail with null or 0.
    fake::setResult("Direct3DCreate8", 1, E_FAIL);
    // These two count from 2 because SetUp already registered a class and created a window.
    // Clearing the log does not restart the count of calls.
    fake::setResult("RegisterClassA", 2, E_FAIL);
    fake::setResult("CreateWindowExA", 2, E_FAIL);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
    WNDCLASSA wc{};
    wc.lpszClassName = "Other";
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(CreateWindowExA(0, "DXClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    first->Release();
    third->Release();
    di->Release();
}

TEST_F(FakeDouble, ResetForgetsResultsObjectsAndNumbering) {
    createDevice();
    // Leaves a standing failure, a live device and a window behind, for the reset to wipe out.
    fake::setResultAlways("Present", E_FAIL);
    fake::reset();
    EXPECT_TRUE(fake::calls().empty());
    EXPECT_TRUE(fake::liveObjects().empty());
    // The question itself is logged, which is why IsWindow(hwnd1) heads the expected log below.
    // The old handle keeps its name there although the window is gone.
    EXPECT_FALSE(IsWindow(window));
    device->Release();  // an orphan of the last run: harmless and silent
    device = nullptr;
    IDirect3D8* again = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(again, nullptr);
    // The release of the orphaned device is missing from the log, and the new interface is d3d1
    // again because numbering starts over.
    EXPECT_EQ(fake::calls(), (std::vector<std::string>{"IsWindow(hwnd1)", "Direct3DCreate8(220)"}));
    EXPECT_EQ(fake::liveObjects(), std::vector<std::string>{"d3d1"});
    again->Release();
}

TEST_F(FakeDouble, KeyboardSnapshotStaysAndMouseMotionComesOnce) {
    IDirectInput8* di = nullptr;
    DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                       reinterpret_cast<void**>(&di), nullptr);
    IDirectInputDevice8* keyboard = nullptr;
    IDirectInputDevice8* mouse = nullptr;
    di->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr);
    di->CreateDevice(GUID_SysMouse, &mouse, nullptr);
    BYTE keys[256];
    DIMOUSESTATE state{};
    // Reading needs an acquired device, and acquiring needs a data format. The setup therefore
    // runs format, cooperative level, Acquire, and only then the first read.
    EXPECT_EQ(keyboard->GetDeviceState(256, keys), DIERR_NOTACQUIRED) << "before Acquire";
    EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM) << "no data format yet";
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
    ASSERT_EQ(mouse->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);

    fake::setKey(DIK_SPACE, true);
    fake::setKey(DIK_LEFT, true);
    // Pressed and let go before any read, the key leaves no trace: a read shows the state of the
    // moment and not what happened in between.
    fake::setKey(DIK_LEFT, false);
    for (int read = 1; read <= 2; ++read) {
        // The filler is neither 0 nor 0x80, so a byte the call failed to write would be noticed.
        // Reading twice shows that a read does not use up the key state.
        std::memset(keys, 0x55, sizeof keys);
        ASSERT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
        for (int code = 0; code < 256; ++code)
            ASSERT_EQ(keys[code], code == DIK_SPACE ? 0x80 : 0) << "scan code " << code << ", read " << read;
    }
    // The size must match the data format that was set, which for the keyboard is 256 bytes.
    EXPECT_EQ(keyboard->GetDeviceState(16, keys), DIERR_INVALIDPARAM) << "wrong size";

    fake::setMouse(-7, 3, true);
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, -7);
    EXPECT_EQ(state.lY, 3);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    // The mouse reports motion relative to the last read, so the second read has to give 0.
    // Returning -7 again would make a program that reads every frame drift. Buttons are a state
    // and stay.
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, 0) << "motion is reported once";
    EXPECT_EQ(state.rgbButtons[0], 0x80) << "the button stays down";

    // Losing the foreground: every read says lost; Acquire refused until focus is back.
    fake::loseInput();
    EXPECT_EQ(keyboard->GetDeviceState(256, keys), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->GetDeviceState(256, keys), DIERR_INPUTLOST);
    // The order for recovery is focus first, then Acquire, then reading. While the focus is away,
    // trying again does not help.
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    fake::regainFocus();
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
    mouse->Release();
    keyboard->Release();
    di->Release();
}

TEST(FakeClock, WrapsUnsignedAndOnlySleepMovesIt) {
    fake::reset();
    EXPECT_EQ(timeGetTime(), 0u);
    // 0xFFFFFFF0 + 0x20 passes the 32-bit limit and leaves 0x10. An unsigned difference still
    // works across the wrap: 0x10 - 0xFFFFFFF0 = 0x20.
    fake::setTime(0xFFFFFFF0u);
    fake::advanceTime(0x20);
    EXPECT_EQ(timeGetTime(), 0x10u);
    // Sleep moves the scripted clock on by its argument, from 0x10 to 0x15, so code that waits can
    // be tested with exact times.
    Sleep(5);
    EXPECT_EQ(timeGetTime(), 0x15u);
    EXPECT_EQ(timeGetTime(), 0x15u) << "reading the clock does not move it";
}

// Present, TestCooperativeLevel and Reset through a loss, step by step.
TEST_F(FakeDouble, DeviceLossFollowsDirect3D8) {
    createDevice();
    D3DPRESENT_PARAMETERS pp = fullScreen640(window);
    struct Step {
        const char* when;
        HRESULT present, cooperative;
    };
    // Asks both calls in every phase, since they disagree once the focus is back: Present still
    // says lost, while TestCooperativeLevel says that a reset is now possible.
    const auto expectStep = [&](const Step& step) {
        EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), step.present) << step.when;
        EXPECT_EQ(device->TestCooperativeLevel(), step.cooperative) << step.when;
    };
    expectStep({"operational", D3D_OK, D3D_OK});
    fake::loseDevice();
    expectStep({"lost", D3DERR_DEVICELOST, D3DERR_DEVICELOST});
    EXPECT_EQ(device->Reset(&pp), D3DERR_DEVICELOST) << "no reset before focus is back";
    fake::regainFocus();
    expectStep({"focus back", D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET});
    // Counts from 2 because the refused Reset above was the first call. A result that was refused
    // by the device's state still counts as an occurrence.
    fake::setResult("Reset", 2, E_OUTOFMEMORY);
    EXPECT_EQ(device->Reset(&pp), E_OUTOFMEMORY);
    // A failed reset leaves the device where it was, waiting for another attempt.
    expectStep({"after a failed reset", D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET});

    IDirect3DVertexBuffer8* video = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_DEFAULT, &video), D3D_OK);
    // Buffers in the default pool must be released before a reset. Managed ones may stay, as
    // Direct3D restores those itself.
    EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL) << "a default-pool buffer is alive";
    video->Release();
    // Sets a state on purpose, so that the empty list after the reset means it was dropped and not
    // that nothing had ever been set.
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
    expectStep({"after reset", D3D_OK, D3D_OK});
    EXPECT_TRUE(fake::deviceState().renderStates.empty()) << "reset returns states to their defaults";
}

TEST_F(FakeDouble, BuffersKeepWhatWasWritten) {
    createDevice();
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(8, D3DUSAGE_DYNAMIC, 0, D3DPOOL_SYSTEMMEM, &vb), D3D_OK);
    BYTE* bytes = nullptr;
    // Offset 2 and size 4 cover bytes 2 to 5. The pointer returned is already moved to the offset,
    // so the copy below starts at its first byte.
    ASSERT_EQ(vb->Lock(2, 4, &bytes, 0), D3D_OK);
    std::memcpy(bytes, "\x01\x02\x03\x04", 4);
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    EXPECT_EQ(fake::bufferContents("vb1"), (std::vector<BYTE>{0, 0, 1, 2, 3, 4, 0, 0}));
    // 4 + 5 = 9 is more than the 8 bytes of the buffer. The refused lock also sets the pointer to
    // null, so the earlier address cannot be used by mistake.
    EXPECT_EQ(vb->Lock(4, 5, &bytes, 0), D3DERR_INVALIDCALL) << "past the end";
    EXPECT_EQ(bytes, nullptr);

    // Discarded contents are undefined: the double makes them visible.
    ASSERT_EQ(vb->Lock(0, 0, &bytes, D3DLOCK_DISCARD), D3D_OK);
    bytes[0] = 9;
    vb->Unlock();
    // The lock of 0, 0 spans the whole buffer. Only the byte written afterwards is known; the
    // others hold the filler 0xCD, so code that relies on old content after a discard fails its
    // test.
    EXPECT_EQ(fake::bufferContents("vb1"), (std::vector<BYTE>{9, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD}));
    EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL) << "not locked";
    vb->Release();
    EXPECT_EQ(fake::bufferContents("vb1").size(), 8u) << "still readable after release";
}

TEST_F(FakeDouble, TexturesHaveRealMipLevels) {
    createDevice();
    IDirect3DTexture8* texture = nullptr;
    // A level count of 0 asks for the full chain. The longer side decides its length: 64 halves to
    // 1 in six steps, which makes seven levels.
    ASSERT_EQ(device->CreateTexture(64, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 7u);
    const UINT widths[] = {64, 32, 16, 8, 4, 2, 1};
    // The short side reaches 1 at level 4 and stays there while the width goes on shrinking.
    const UINT heights[] = {16, 8, 4, 2, 1, 1, 1};
    for (UINT level = 0; level < 7; ++level) {
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, widths[level]) << "level " << level;
        EXPECT_EQ(desc.Height, heights[level]) << "level " << level;
    }
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 32 * 4);
    // Level 1 is 32 by 8 texels of 4 bytes, so a row takes 128 bytes and the last texel starts at
    // 128 * 7 + 31 * 4 = 1020.
    static_cast<BYTE*>(locked.pBits)[locked.Pitch * 7 + 31 * 4] = 0xAB;  // last texel
    EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "locked twice";
    texture->UnlockRect(1);
    const std::vector<fake::TextureLevel> levels = fake::textureLevels("tex1");
    ASSERT_EQ(levels.size(), 7u);
    // The copy of the level has 32 * 8 * 4 = 1024 bytes, and 1024 - 4 = 1020 is the offset written
    // above.
    EXPECT_EQ(levels[1].bytes[levels[1].bytes.size() - 4], 0xAB) << "the first byte of the last texel";
    texture->Release();
}

TEST_F(FakeDouble, LiveObjectsListWhatIsNotReleased) {
    createDevice();
    IDirect3DTexture8* texture = nullptr;
    device->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture);
    EXPECT_EQ(fake::liveObjects(), (std::vector<std::string>{"d3d1", "dev1", "tex1"}));
    // AddRef and Release answer the new count. The texture stays in the list until that reaches 0;
    // one Release after an AddRef is not enough.
    EXPECT_EQ(texture->AddRef(), 2u);
    EXPECT_EQ(texture->Release(), 1u);
    EXPECT_EQ(fake::liveObjects(), (std::vector<std::string>{"d3d1", "dev1", "tex1"}));
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(device->Release(), 0u);
    device = nullptr;
    // Releasing the device leaves the interface that created it alive, with a reference of its own
    // to be given back.
    EXPECT_EQ(fake::liveObjects(), std::vector<std::string>{"d3d1"});
    EXPECT_EQ(d3d->Release(), 0u);
    EXPECT_TRUE(fake::liveObjects().empty());
    device = nullptr;
    d3d = nullptr;
}

TEST_F(FakeDouble, QuitComesAfterWaitingMessagesAndPassesTheWindowFilter) {
    PostMessageA(window, WM_DESTROY, 0, 0);
    PostMessageA(window, WM_USER, 1, 2);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_DESTROY));
    // Dispatching calls quitOnDestroy, so the quit is asked for while WM_USER is still waiting in
    // the queue.
    DispatchMessageA(&msg);  // the procedure posts the quit
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER)) << "waiting messages come before WM_QUIT";
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    // WM_QUIT belongs to the thread and not to a window, yet it was delivered although the call
    // filtered for one.
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) << "the quit comes once";
    // Counts the two posted messages only; the quit is not among them.
    ASSERT_EQ(fake::postedMessages().size(), 2u);
    EXPECT_EQ(fake::postedMessages()[0].message, static_cast<UINT>(WM_DESTROY));
    // Gives the log from the DispatchMessageA entry to the end. A call is logged before what it
    // sets off, so PostQuitMessage follows it, and the three peeks are those made after the
    // dispatch.
    EXPECT_EQ(fake::callsFrom("DispatchMessageA"),
              (std::vector<std::string>{"DispatchMessageA(hwnd1,WM_DESTROY,0,0)", "PostQuitMessage(0)",
                                        "PeekMessageA(hwnd1,0,0,0x00000001)", "PeekMessageA(hwnd1,0,0,0x00000001)",
                                        "PeekMessageA(hwnd1,0,0,0x00000001)"}));
}

TEST_F(FakeDouble, PeekingForADestroyedWindowFailsEvenWithAQuitPending) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    DispatchMessageA(&msg);  // the default procedure destroys the window, which asks to quit
    EXPECT_FALSE(IsWindow(window));
    // The window filter names a handle that no longer exists, and that failure wins over the
    // waiting quit. A loop that keeps peeking for its closed window would never see WM_QUIT.
    EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetLastError(), 1400u) << "ERROR_INVALID_WINDOW_HANDLE";
    // The answer is -1 and not 0, so a loop that only tests for nonzero would carry on after this
    // error.
    EXPECT_EQ(GetMessageA(&msg, window, 0, 0), -1);
    // With no window and a range of WM_QUIT alone, the same quit can still be fetched.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "the thread's queue still holds the quit";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST(FakeD3dx, MeshesAndTexturesStandForFiles) {
    fake::reset();
    auto* device = reinterpret_cast<IDirect3DDevice8*>(0x10);  // the D3DX double never calls it
    fake::setMissingFile("models/ball.x");
    // Sets the number of subsets for this one file. Arena, for which the test sets none, answers
    // 30.
    fake::setMeshSubsets("models/block_low.x", 3);
    ID3DXMesh* mesh = nullptr;
    // The names are arrays because the mesh loader takes a pointer to non-const characters, to
    // which a string literal does not convert.
    char arena[] = "models/Arena.x", ball[] = "models/ball.x", block[] = "models/block_low.x", empty[] = "";
    EXPECT_EQ(D3DXLoadMeshFromX(ball, D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, &mesh),
              D3DXERR_INVALIDDATA);
    // An empty name fails without having been declared missing.
    EXPECT_EQ(D3DXLoadMeshFromX(empty, D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, &mesh),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(mesh, nullptr);
    ASSERT_EQ(D3DXLoadMeshFromX(arena, D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, &mesh), D3D_OK);
    DWORD subsets = 0;
    // A null table asks for the number of subsets only, which comes back through the second
    // argument.
    mesh->GetAttributeTable(nullptr, &subsets);
    EXPECT_EQ(subsets, 30u);
    mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr, nullptr, nullptr);
    mesh->DrawSubset(3);
    mesh->Release();
    // Becomes mesh2: the two failed loads at the start used up no number, so Arena was mesh1.
    ASSERT_EQ(D3DXLoadMeshFromX(block, D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, &mesh), D3D_OK);
    mesh->GetAttributeTable(nullptr, &subsets);
    EXPECT_EQ(subsets, 3u);
    mesh->Release();
    EXPECT_EQ(fake::calls(), (std::vector<std::string>{
                                 "D3DXLoadMeshFromX(\"models/ball.x\",0x00000220)",
                                 "D3DXLoadMeshFromX(\"\",0x00000220)",
                                 "D3DXLoadMeshFromX(\"models/Arena.x\",0x00000220)",
                                 "mesh1.GetAttributeTable()",
                                 "mesh1.OptimizeInplace(0x05000000)",
                                 "mesh1.DrawSubset(3)",
                                 "mesh1.Release()",
                                 "D3DXLoadMeshFromX(\"models/block_low.x\",0x00000220)",
                                 "mesh2.GetAttributeTable()",
                                 "mesh2.Release()",
                             }));
}

TEST_F(FakeDouble, TextureFromFileIsATextureOfTheDevice) {
    createDevice();
    // Removes the creation of the device from the log, so that the two texture loads below are
    // entries 0 and 1.
    fake::clearLog();
    fake::setMissingFile("textures/PAUSED.bmp");
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileExA(device, "textures/PAUSED.bmp", 0, 0, 0, 0, D3DFMT_X8R8G8B8,
                                           D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                           &texture),
              D3DXERR_INVALIDDATA);
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device, "textures/LOGO.bmp", 0, 0, 0, 0, D3DFMT_A8R8G8B8,
                                           D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0xFF000000,
                                           nullptr, nullptr, &texture),
              D3D_OK);
    device->SetTexture(0, texture);
    // The device state holds the name of the bound object. It is tex1 because the failed load
    // before it created nothing.
    EXPECT_EQ(fake::deviceState().textures[0], "tex1");
    EXPECT_EQ(texture->GetLevelCount(), 7u) << "a 64x64 stand-in with its whole chain";
    EXPECT_EQ(fake::calls()[1],
              "D3DXCreateTextureFromFileExA(\"textures/LOGO.bmp\",0,0,0,0x00000000,21,1,0x00000002,"
              "0x00000002,0xFF000000)");
    // The failed load is logged with all its arguments too. D3DX_DEFAULT shows as 0xFFFFFFFF, and
    // the pixel formats appear as their numbers, 22 here and 21 above.
    EXPECT_EQ(fake::calls()[0],
              "D3DXCreateTextureFromFileExA(\"textures/PAUSED.bmp\",0,0,0,0x00000000,22,1,0xFFFFFFFF,"
              "0xFFFFFFFF,0x00000000)");
    texture->Release();
}

}  // namespace
