// A game on the recording double with its device made as start-up makes it, for the scene tests.
#pragma once

#include <string>

#include "game/graphics/device.h"
#include "game/graphics/texture_set.h"
#include "game/shell/app.h"
#include "platform/fake/fake.h"
#include "tests/shell/game_setup.h"

// What the config tool writes for 800x600 in 32 bits on a capable adapter.
inline Settings sceneSettings() {
    Settings s;
    s.width = 800;
    s.height = 600;
    s.refreshRate = 60;
    s.backBufferFormat = D3DFMT_X8R8G8B8;
    s.depthStencilFormat = D3DFMT_D24S8;
    s.filterMethod = 1;
    s.hardwareVertexProcessing = true;
    s.mipMapping = true;
    s.meshDetail = 2;
    s.hardwareLights = true;
    return s;
}

// A fresh double and game at load, on an adapter that offers the mode of `s`, with the game
// window open. Returns null, or what went wrong.
inline const char* openGameWindow(const Settings& s) {
    fake::reset();
    resetGameForLoad();
    fake::Adapter adapter = fake::defaultAdapter();
    adapter.modes.push_back({s.width, s.height, s.refreshRate, s.backBufferFormat});
    fake::setAdapters({adapter});
    return game_setup::openGameWindow();
}

// The same with the given settings in force, the device created and an empty log.
inline const char* startSceneDevice(const Settings& s) {
    if (const char* failure = openGameWindow(s)) return failure;
    settings = s;
    if (const char* failure = createDevice()) return failure;
    fake::clearLog();
    return nullptr;
}

// The same with the texture set loaded, so that texture handles are "tex1" to "tex34" in load
// order ("tex4" the digits, "tex20" the path...), and an empty log.
inline const char* startSceneWithTextures(const Settings& s) {
    if (const char* failure = startSceneDevice(s)) return failure;
    if (const char* failure = loadTextures()) return failure;
    fake::clearLog();
    return nullptr;
}
