// The game's own scene, timed from inside, built alike for Linux and for Windows so that the
// native build and the Windows build under Wine can be compared on one machine.
//
// It opens the game's window and runs the game's start-up, then the game's passes, exactly
// as the game does (d3d.ini, models/ and textures/ in the working directory), and writes what
// it measured to "scene_run.txt":
//
//   zandor-scene-run frames N   runs until N frames are drawn, then ends
//   zandor-scene-run shot       draws the first frame only, writes "scene_run.drawn" and keeps
//                               the frame on the screen until a file "scene_run.read" appears;
//                               then saves it as the device presented it, read back through
//                               Direct3D, to "scene_run.bmp"
//
// Lines written: first_present_unix_ms (wall clock when the first frame was presented),
// frames, seconds (from the first to the last frame), cpu_seconds (the process's, over the
// same frames), peak_rss_kib, heap_kib (the bytes the process holds from malloc at the end,
// the game's and the libraries' together, in its heap and mapped on their own; -1 where the C
// library does not say).
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "game/graphics/device.h"
#include "game/shell/app.h"
#include "game/shell/frame_step.h"

#ifdef _WIN32
#include <psapi.h>
#else
#include <malloc.h>
#include <sys/resource.h>
#endif

namespace {

double cpuSeconds() {
#ifdef _WIN32
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return ((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#endif
}

// The most memory the process has held resident. Wine answers from the same counter of the
// kernel that Linux reads here.
long peakResidentKib() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
#endif
}

long heapKib() {
#if defined(_WIN32) || !defined(__GLIBC__)
    return -1;
#else
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#endif
}

long long unixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The picture the device presented, read back through Direct3D as a 32-bit bitmap file, top
// row first. The window manager's part (where the window is, what covers it) stays out.
bool saveFrontBuffer(const char* path) {
    D3DDISPLAYMODE mode{};
    if (FAILED(device->GetDisplayMode(&mode))) return false;
    IDirect3DSurface8* surface = nullptr;
    if (FAILED(device->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, &surface)))
        return false;
    D3DLOCKED_RECT locked{};
    bool saved = false;
    if (SUCCEEDED(device->GetFrontBuffer(surface)) &&
        SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        std::ofstream file(path, std::ios::binary);
        const std::uint32_t rowBytes = mode.Width * 4;
        const std::uint32_t size = 54 + rowBytes * mode.Height;
        auto put32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
        file.write("BM", 2);
        put32(size);
        put32(0);
        put32(54);
        put32(40);
        put32(mode.Width);
        put32(static_cast<std::uint32_t>(-static_cast<std::int32_t>(mode.Height)));  // top-down
        put16(1);
        put16(32);
        for (int k = 0; k < 6; ++k) put32(0);
        for (UINT y = 0; y < mode.Height; ++y)
            file.write(static_cast<const char*>(locked.pBits) + y * locked.Pitch, rowBytes);
        surface->UnlockRect();
        saved = static_cast<bool>(file);
    }
    surface->Release();
    return saved;
}

// One message at most, then one pass, as the game's loop; false once the run should end.
bool pass() {
    MSG message{};
    if (PeekMessageA(&message, appWindow, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return false;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (const char* failure = frameStep()) {
        std::fprintf(stderr, "the pass failed: %s\n", failure);
        return false;
    }
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    const bool shot = std::strcmp(commandLine, "shot") == 0;
    const long frames = std::strncmp(commandLine, "frames ", 7) == 0 ? std::atol(commandLine + 7) : 0;
    if (!shot && frames < 2) {
        std::fprintf(stderr, "usage: zandor-scene-run frames N (N at least 2) | shot\n");
        return 2;
    }
    if (!registerGameWindowClass(instance) || !createGameWindow(instance)) return 1;
    runStartup();
    if (errorText) {
        runShutdown();
        return 1;
    }

    std::ofstream out("scene_run.txt");
    bool running = true;
    while (running && framesDrawn == 0) running = pass();
    out << "first_present_unix_ms " << unixMilliseconds() << '\n' << std::flush;
    if (shot) {
        // The frame stays on the screen, for a screenshot, until the read-back is asked for.
        std::ofstream("scene_run.drawn").put('\n');
        while (running && !std::ifstream("scene_run.read")) {
            MSG message{};
            while (PeekMessageA(&message, appWindow, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            Sleep(20);
        }
        if (!saveFrontBuffer("scene_run.bmp")) running = false;
    } else {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        const std::uint32_t firstFrame = framesDrawn;
        while (running && framesDrawn < static_cast<std::uint32_t>(frames)) running = pass();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        out << "frames " << framesDrawn - firstFrame << '\n'
            << "seconds " << elapsed.count() << '\n'
            << "cpu_seconds " << cpuSeconds() - cpuStart << '\n'
            << "peak_rss_kib " << peakResidentKib() << '\n'
            << "heap_kib " << heapKib() << '\n';
    }
    runShutdown();
    return running ? 0 : 1;
}
