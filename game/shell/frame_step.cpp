// One pass of the game: the whole update on every pass, the drawing on every 30th.
#include "game/shell/frame_step.h"

#include <d3d8.h>
#include <dinput.h>

#include "game/graphics/math.h"
#include "game/scenery/arena.h"
#include "game/scenery/hud.h"
#include "game/shell/cameras.h"
#include "game/shell/controls.h"
#include "game/shell/frame_timing.h"
#include "game/shell/input_devices.h"
#include "game/state/game_state.h"
#include "game/world/rules.h"

namespace {

constexpr D3DCOLOR kSkyBlue = 0x0099B2FF;

// The scene's draws report through here: the first failure of the pass is kept, the later ones
// are dropped, and the remaining draws still run.
void keepDrawFailure(const char* message) {
    if (message != nullptr && errorText == nullptr) errorText = message;
}

}  // namespace

// The order of the steps is the game's: each step sees what the steps before it did in the
// same pass.
const char* frameStep() {
    updateFrameTiming();
    readKeyboard();
    applyKeyboardControls();
    DIMOUSESTATE mouse{};
    readMouse(mouse);
    applyMouseControls(mouse);
    // Comes after the keyboard, which may have switched cameraIndex, and folds back angles that
    // updateCamera wrote on an earlier drawn pass.
    wrapCameraAngles();

    if (gameState == Playing) {
        ball.advance();
        ball.updateWorld();
        ball.collideBricks();
        ball.collideBat();
        ball.collideWalls();
    }
    // A separate test, not an else: if a step above takes the game out of play, this still runs in
    // the same pass.
    if (gameState == Paused || gameState == Ready) ball.updateWorld();

    // The average stays 0 until 1,000 rates are summed, and the first test keeps it from being a
    // divisor. At 85 frames a second there are 2,550 passes, so the water steps about 30 times a
    // second.
    if (averageFrameRate != 0 && passCount % averageFrameRate == 0) water.step();

    // passCount starts at 0, so the first pass draws, then passes 30, 60 and so on.
    if (passCount % kPassesPerFrame == 0) {
        projectionMatrix = buildProjectionMatrix();
        updateCamera();
        viewMatrix = buildViewMatrix();
        device->SetTransform(D3DTS_VIEW, asD3DMatrix(viewMatrix));
        device->SetTransform(D3DTS_PROJECTION, asD3DMatrix(projectionMatrix));
        if (FAILED(device->SetVertexShader(kSceneVertexFormat))) return "Set Vertex Shader Failed.";
        water.buildVertices();
        water.uploadVertices();
        if (FAILED(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSkyBlue, 1.0f, 0)))
            return "Clear Target Surface Failed.";
        // The returns above leave before a scene is open; from here on, draw failures are held so
        // that EndScene still runs.
        if (FAILED(device->BeginScene())) return "Begin Scene Failed.";

        // Cull mode persists on the device, so it is set again before each group of meshes that
        // needs the other winding.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        brickWall.drawAll();
        ball.draw();
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        keepDrawFailure(bat.draw());
        drawArena();
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        keepDrawFailure(drawPoolFloor());
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        keepDrawFailure(water.draw());

        if (showLogo && gameState == Ready) {
            device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            if (settings.blendDestSrcColor) device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);
            keepDrawFailure(drawLogoOverlay());
            // The HUD below turns blending on again and uses whichever destination factor is left
            // here.
            device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            if (settings.blendDestColor) device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTCOLOR);
        }

        buildHud();
        uploadHud();
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        keepDrawFailure(drawHud());
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);

        if (FAILED(device->EndScene())) return "End Scene Failed.";
        if (errorText != nullptr) return errorText;  // a draw failed: nothing is presented

        const HRESULT presented = device->Present(nullptr, nullptr, nullptr, nullptr);
        // A lost device is no failure: the pass finishes and the frame still counts.
        if (presented == D3DERR_DEVICELOST)
            deviceLost = true;
        else if (presented != D3D_OK)
            return "Present Failed.";
        ++framesDrawn;
    }

    ++passCount;
    // Tested after drawing, so a frame drawn on this pass still shows the cleared wall; newGame
    // sets the count back to 90.
    if (bricksRemaining < 1) newGame();
    return nullptr;
}
