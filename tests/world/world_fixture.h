// The recording double with a device, the angle tables and the world's variables as at load:
// the common ground of the tests of the bricks, ball, bat, water, controls and cameras.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/graphics/device.h"
#include "game/graphics/math.h"
#include "game/graphics/texture_set.h"
#include "game/scenery/water_surface.h"
#include "game/shell/app.h"
#include "game/shell/cameras.h"
#include "game/shell/controls.h"
#include "game/shell/frame_timing.h"
#include "game/state/game_state.h"
#include "game/world/bat.h"
#include "platform/fake/fake.h"

// Textures made by the fixture, in this order, so the log names them: block[0] to block[5]
// are tex1 to tex6, then ball tex7, bat tex8, water1 tex9, water2 tex10, sky tex11.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        resetGameForLoad();
        buildSineTable();
        buildCosineTable();
        settings = Settings{};
        speedScale = 1.0f;

        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "WorldFixture";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        appWindow = CreateWindowExA(0, "WorldFixture", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                    nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(appWindow, nullptr);
        direct3D = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(direct3D, nullptr);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 640;
        parameters.BackBufferHeight = 480;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_FLIP;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D16;
        ASSERT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, appWindow,
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                                         &device),
                  D3D_OK);
        for (IDirect3DTexture8*& block : textures.block) block = makeTexture();
        textures.ball = makeTexture();
        textures.bat = makeTexture();
        textures.water1 = makeTexture();
        textures.water2 = makeTexture();
        textures.sky = makeTexture();
        fake::clearLog();
    }

    void TearDown() override {
        textures = TextureSet{};
        device = nullptr;
        direct3D = nullptr;
        appWindow = nullptr;
        fake::reset();
    }

    static IDirect3DTexture8* makeTexture() {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
                  D3D_OK);
        return texture;
    }

    // Every cell of the current field as it stands, for before/after comparisons.
    static std::vector<float> waterCells() {
        return std::vector<float>(water.current.begin(), water.current.end());
    }
    static float& cell(int row, int column) { return water.current[row * kWaterColumns + column]; }
};

// The log lines of one call table, one per line, for failure messages that show both sides.
inline std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "  " + line + "\n";
    return out;
}

#define EXPECT_CALLS(expected)                                                                \
    EXPECT_EQ(fake::calls(), (expected)) << "expected:\n"                                    \
                                         << joinLines(expected) << "got:\n"                  \
                                         << joinLines(fake::calls())
