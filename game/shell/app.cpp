// The game's window, its start-up chain, the main loop, the error boxes and the shut-down.
#include "game/shell/app.h"

#include "game/graphics/device.h"
#include "game/graphics/math.h"
#include "game/graphics/texture_set.h"
#include "game/scenery/arena.h"
#include "game/scenery/hud.h"
#include "game/scenery/water_surface.h"
#include "game/shell/cameras.h"
#include "game/shell/controls.h"
#include "game/shell/frame_step.h"
#include "game/shell/frame_timing.h"
#include "game/shell/input_devices.h"
#include "game/world/bat.h"

namespace {

// Every failure box is owned by the game window and carries only the error icon; the posted
// WM_DESTROY is never handled, since the loop ends first.
void reportError(const char* caption) {
    MessageBoxA(appWindow, errorText, caption, MB_ICONERROR);
    PostMessageA(appWindow, WM_DESTROY, 0, 0);
}

// The shell keeps the first failure of the run and never replaces it.
void keepFirstFailure(const char* message) {
    if (errorText == nullptr) errorText = message;
}


// A window closed from outside (Alt+F4, the window manager's close) is destroyed before its
// WM_QUIT is fetched, and peeking for a destroyed window fails, so the quit is taken from the
// thread's queue instead. Changed on purpose: the game used to run on without a window; see
// behaviour.md "Closing the game window".
bool windowGone(WPARAM& exitCode) {
    if (IsWindow(appWindow)) return false;
    MSG quit{};
    exitCode = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? quit.wParam : 0;
    return true;
}

// Returns the wParam of the last message retrieved.
WPARAM runMainLoop() {
    WPARAM lastWParam = 0;
    while (runMainLoopPass(lastWParam)) {
    }
    return lastWParam;
}

}  // namespace

// One message at most, then one frame step or, while the device is lost, one reset attempt.
// Nothing here waits.
bool runMainLoopPass(WPARAM& lastWParam) {
    MSG message{};
    if (PeekMessageA(&message, appWindow, 0, 0, PM_REMOVE)) {
        lastWParam = message.wParam;
        if (message.message == WM_QUIT) return false;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    } else if (windowGone(lastWParam)) {
        return false;
    }
    if (deviceLost) {
        keepFirstFailure(recoverLostDevice());
        if (errorText != nullptr) reportError("Reset Error");
    } else {
        keepFirstFailure(frameStep());
        if (errorText != nullptr) reportError("Run-Time Error");
    }
    return errorText == nullptr;
}

const char* recoverLostDevice() {
    const char* message = resetDevice();
    if (deviceLost) return message;
    if (gameState == Playing) gameState = Paused;
    if (message == nullptr) message = reacquireKeyboard();
    ShowCursor(FALSE);
    SetCursorPos(200, 200);
    return message;
}

bool registerGameWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "D3D_Zandor.ico");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kWindowClassName;
    return RegisterClassA(&windowClass) != 0;
}

bool createGameWindow(HINSTANCE instance) {
    HWND window = CreateWindowExA(0, kWindowClassName, kWindowTitle, WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                  480, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return false;
    appWindow = window;
    appInstance = instance;
    ShowWindow(window, SW_SHOWNORMAL);
    return true;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int runGame(HINSTANCE instance) {
    if (!registerGameWindowClass(instance) || !createGameWindow(instance)) return 0;

    runStartup();
    WPARAM exitCode = 0;
    if (errorText == nullptr) exitCode = runMainLoop();
    runShutdown();
    return static_cast<int>(exitCode);
}

// The whole start-up in the game's order. Up to the texture filtering each step runs only
// while no failure is held, so the first failure stops the chain; the scene objects after it
// all run once the chain has succeeded, and of them only the loads and the scenery's vertex
// buffers report.
void runStartup() {
    buildSineTable();
    buildCosineTable();

    errorText = readSettings(settings);
    if (errorText == nullptr) errorText = createDevice();
    if (errorText == nullptr) errorText = createInputDevices();
    if (errorText == nullptr) errorText = loadTextures();
    if (errorText == nullptr) {
        setRenderStates();
        if (settings.hardwareLights) setLight();
        errorText = setMaterial();
    }
    if (errorText == nullptr) {
        setTextureFiltering();
        buildHud();
        keepFirstFailure(createHudBuffer());
        if (errorText == nullptr) errorText = loadArena();
        buildPoolFloorVertices();
        if (errorText == nullptr) errorText = createPoolFloorBuffer();
        water.clear();
        water.buildVertices();
        water.createVertexBuffer();
        keepFirstFailure(brickWall.build());
        buildBatVertices();
        bat.setUp(300.0f, 420.0f);
        if (errorText == nullptr) errorText = ball.setUp();
        keepFirstFailure(buildLogoOverlay());
        setCameraPresets();
        ShowCursor(FALSE);
        SetCursorPos(200, 200);
    }

    if (errorText != nullptr) reportError("Fatal Error!");
    startFrameClock();
}

// Safe after a start-up that stopped anywhere: each release skips what was never created.
void runShutdown() {
    brickWall.release();
    releaseArena();
    ball.release();
    releasePoolFloorBuffer();
    bat.release();
    releaseOverlayBuffers();
    freeOverlayVertices();
    water.release();
    freeBatVertices();
    freePoolFloorVertices();
    releaseTextures();
    releaseDevice();
    releaseInputDevices();
    ShowCursor(TRUE);
}
