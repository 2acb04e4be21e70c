// The game's drawn frames on the OpenGL device under the running display (./test's Xvfb or a
// desktop): start-up to the first Present, then drawn frames at 640x480 and 1024x768, each a
// frame step that draws plus the 29 that do not. Run from anywhere; it works in a scratch
// directory that links the run directory's models and textures and holds its own d3d.ini.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <windows.h>

#include "game/graphics/device.h"
#include "game/shell/app.h"
#include "game/shell/frame_step.h"

namespace {

namespace fs = std::filesystem;

// Point filtering off: linear, mip-mapping, W-buffer and environment mapping on, high detail,
// hardware lights and all three blend flags, as the config tool offers on this device.
bool prepareRunDirectory(long width, long height, fs::path& directory) {
    directory = fs::temp_directory_path() / ("zandor_device_bench_" + std::to_string(width) + "_" +
                                             std::to_string(::getpid()));
    std::error_code error;
    fs::create_directories(directory, error);
    for (const char* name : {"models", "textures"}) {
        fs::remove(directory / name, error);
        fs::create_directory_symlink(fs::path(ZANDOR_RUN_DIR) / name, directory / name, error);
        if (error) return false;
    }
    std::ofstream ini(directory / "d3d.ini");
    ini << "0\n" << width << "\n" << height << "\n0\n22\n77\n1\n1\n1\n1\n1\n2\n1\n1\n1\n1\n16384\n16384\n1\n";
    return bool(ini);
}

// The game's own window and start-up; false with the reason when it cannot run here.
bool startGame(std::string& failure) {
    resetGameForLoad();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    static const bool registered = registerGameWindowClass(instance);
    if (!registered || !createGameWindow(instance)) {
        failure = "no window (no display?)";
        return false;
    }
    runStartup();
    if (errorText) {
        failure = errorText;
        return false;
    }
    return true;
}

void stopGame() {
    runShutdown();
    if (appWindow) DestroyWindow(appWindow);
    appWindow = nullptr;
}

// One pass of the game's main loop: at most one message, then a frame step.
const char* pass() {
    MSG message{};
    if (PeekMessageA(&message, appWindow, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return deviceLost ? resetDevice() : frameStep();
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

class InDirectory {
public:
    explicit InDirectory(const fs::path& directory) : previous_(fs::current_path()) { fs::current_path(directory); }
    ~InDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// Launch to first Present: the whole start-up chain (device, 34 textures, meshes, buffers) and
// the first pass, which draws.
void startUpToFirstPresent(benchmark::State& state) {
    fs::path directory;
    if (!prepareRunDirectory(640, 480, directory)) return state.SkipWithError("no run directory with assets");
    InDirectory inside(directory);
    for (auto _ : state) {
        std::string failure;
        if (!startGame(failure)) {
            stopGame();
            return state.SkipWithError(failure.c_str());
        }
        if (const char* message = pass()) state.SkipWithError(message);
        state.PauseTiming();
        stopGame();
        state.ResumeTiming();
    }
}

void drawnFrame(benchmark::State& state) {
    fs::path directory;
    if (!prepareRunDirectory(state.range(0), state.range(1), directory))
        return state.SkipWithError("no run directory with assets");
    InDirectory inside(directory);
    std::string failure;
    if (!startGame(failure)) {
        stopGame();
        return state.SkipWithError(failure.c_str());
    }
    for (std::uint32_t k = 0; k < 10 * kPassesPerFrame; ++k) pass();  // shaders compiled, caches warm
    for (auto _ : state) {
        for (std::uint32_t k = 0; k < kPassesPerFrame; ++k)
            if (const char* message = pass()) return state.SkipWithError(message);
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["resident MB"] = double(residentKilobytes()) / 1024.0;
    stopGame();
}

}  // namespace

BENCHMARK(startUpToFirstPresent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Wall time per drawn frame; the CPU time is the game's thread (game, device, GL driver calls).
BENCHMARK(drawnFrame)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
