// The start of a game test on the recording double: a fresh double and game, the game's own
// window, chosen settings, a working directory of the test's own and an empty call log.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/settings.h"
#include "game/shell/app.h"
#include "platform/fake/fake.h"

namespace game_setup {

// Call-log lines, as the double writes them.
using Lines = std::vector<std::string>;

inline Lines joined(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A typical d3d.ini: 640 by 480 at 60 Hz in X8R8G8B8 with D24X8, linear filtering, hardware
// vertex processing, mip-mapping, no W-buffer, environment mapping, high detail, all adapter
// flags, normal waves.
inline Settings typicalSettings() {
    Settings s;
    s.width = 640;
    s.height = 480;
    s.refreshRate = 60;
    s.backBufferFormat = D3DFMT_X8R8G8B8;
    s.depthStencilFormat = D3DFMT_D24X8;
    s.filterMethod = 1;
    s.hardwareVertexProcessing = true;
    s.mipMapping = true;
    s.environmentMapping = true;
    s.meshDetail = 2;
    s.hardwareLights = true;
    s.blendSrcColor = true;
    s.blendDestColor = true;
    s.blendDestSrcColor = true;
    s.maxTextureWidth = 2048;
    s.maxTextureHeight = 2048;
    return s;
}

// Everything back to load time, the double included.
inline void freshGame() {
    fake::reset();
    resetGameForLoad();
}

// The game's window class and window as the program opens them. Returns null, or what failed.
inline const char* openGameWindow() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registerGameWindowClass(instance)) return "RegisterClassA failed";
    return createGameWindow(instance) ? nullptr : "CreateWindowExA failed";
}

// A fresh game whose window exists as start-up leaves it, with `chosen` as its settings.
inline void freshGameWithWindow(const Settings& chosen) {
    freshGame();
    ASSERT_EQ(openGameWindow(), nullptr);
    settings = chosen;
    fake::clearLog();
}

}  // namespace game_setup
