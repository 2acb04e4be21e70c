// What the game's main loop pays the desktop layer on every pass: one PeekMessageA (which
// pumps SDL's events) and the keyboard and mouse snapshots. Needs a display (DISPLAY).
#include <benchmark/benchmark.h>
#include <dinput.h>
#include <windows.h>

#include "platform/sdl/sdl_windows.h"

namespace {

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND gameWindow() {
    // The static runs the lambda on the first call, so both benchmarks share one window and the
    // class is registered once. A failed creation is kept as null too, and later calls return it
    // without trying again.
    static HWND window = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = procedure;
        wc.lpszClassName = "DXClass";
        RegisterClassA(&wc);
        HWND w = CreateWindowExA(0, "DXClass", "Tidra Zandor", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        if (w) ShowWindow(w, SW_SHOWNORMAL);
        return w;
    }();
    return window;
}

void BM_PeekMessageOnAnEmptyQueue(benchmark::State& state) {
    const HWND window = gameWindow();
    if (!window) {
        state.SkipWithError("no display");
        return;
    }
    MSG msg;
    // PM_REMOVE takes out whatever messages window creation left, at most one per iteration, so
    // the loop soon settles on the cost of finding nothing.
    for (auto _ : state) benchmark::DoNotOptimize(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
}
BENCHMARK(BM_PeekMessageOnAnEmptyQueue);

void BM_KeyboardAndMouseSnapshots(benchmark::State& state) {
    const HWND window = gameWindow();
    void* out = nullptr;
    // The window is tested first, so DirectInput is not created without one; either failure ends
    // in the same skip.
    if (!window || DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A, &out,
                                      nullptr) != DI_OK) {
        state.SkipWithError("no display");
        return;
    }
    auto* input = static_cast<IDirectInput8A*>(out);
    IDirectInputDevice8A *keyboard = nullptr, *mouse = nullptr;
    input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr);
    // Data format and cooperative level have to be set before Acquire, as DirectInput refuses to
    // change them on an acquired device.
    keyboard->SetDataFormat(&c_dfDIKeyboard);
    keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    keyboard->Acquire();
    input->CreateDevice(GUID_SysMouse, &mouse, nullptr);
    mouse->SetDataFormat(&c_dfDIMouse);
    mouse->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    mouse->Acquire();
    BYTE keys[256];
    DIMOUSESTATE mouseState;
    for (auto _ : state) {
        benchmark::DoNotOptimize(keyboard->GetDeviceState(sizeof keys, keys));
        benchmark::DoNotOptimize(mouse->GetDeviceState(sizeof mouseState, &mouseState));
    }
    // The devices go before the interface that created them; the window stays, since the static
    // still hands it out.
    mouse->Release();
    keyboard->Release();
    input->Release();
}
BENCHMARK(BM_KeyboardAndMouseSnapshots);

}  // namespace
