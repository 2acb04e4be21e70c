// Game states, counters, display toggles, the key and mouse bindings and newGame.
#include "game/shell/controls.h"

#include <windows.h>

#include "game/shell/app.h"
#include "game/shell/cameras.h"
#include "game/shell/input_devices.h"
#include "game/world/ball.h"
#include "game/world/bat.h"
#include "game/world/brick_wall.h"

GameState gameState = Ready;
std::int32_t lives = 5;
std::int32_t score = 0;
std::int32_t bricksRemaining = 90;
std::int32_t showLogo = 1;
std::int32_t showFrameRate = 0;
std::int32_t batMoveDir = 0;

namespace {

// One latch per edge-triggered binding: set when the binding acts, so a held key acts once.
struct Latches {
    std::uint8_t t = 0;
    std::uint8_t c = 0;
    std::uint8_t p = 0;
    std::uint8_t pause = 0;
    std::uint8_t space = 0;
    std::uint8_t f = 0;
    std::uint8_t leftButton = 0;
};
Latches latches;

// A press binding: acts once while the key is down and `enabled` holds; the latch clears as
// soon as either fails, so a key held into its state acts on the next pass.
template <typename Effect>
void pressBinding(int scanCode, bool enabled, std::uint8_t& latch, Effect effect) {
    if (!keyDown(scanCode) || !enabled) {
        latch = 0;
        return;
    }
    if (latch != 0) return;
    latch = 1;
    effect();
}

void togglePause() { gameState = gameState == Playing ? Paused : Playing; }

}  // namespace

void applyKeyboardControls() {
    batMoveDir = 0;
    pressBinding(DIK_T, gameState == Ready, latches.t, [] { showLogo = showLogo != 0 ? 0 : 1; });
    pressBinding(DIK_C, gameState == Playing, latches.c, [] {
        cameraIndex += 1;
        if (cameraIndex > 3) cameraIndex = 0;
    });
    pressBinding(DIK_P, gameState != Ready, latches.p, togglePause);
    pressBinding(DIK_PAUSE, gameState != Ready, latches.pause, togglePause);
    if (keyDown(DIK_ESCAPE)) PostMessageA(appWindow, WM_DESTROY, 0, 0);
    pressBinding(DIK_SPACE, true, latches.space, [] {
        if (gameState == Ready) gameState = Playing;
    });
    pressBinding(DIK_F, true, latches.f, [] { showFrameRate = showFrameRate != 0 ? 0 : 1; });
    if (keyDown(DIK_R)) newGame();
}

void applyMouseControls(const DIMOUSESTATE& mouse) {
    if (mouse.rgbButtons[0] == 0) {
        latches.leftButton = 0;
    } else if (latches.leftButton == 0) {
        latches.leftButton = 1;
        if (gameState == Ready) {
            gameState = Playing;
        } else if (!ball.launched && gameState == Playing) {
            ball.launched = 1;
            ball.vx = 0.05f;
            ball.vy = -0.05f;
        }
    }
    if (gameState != Playing) return;
    const float amount = static_cast<float>(mouse.lX) * 0.71428573f;
    // Kept on purpose: no motion is a move toward -x by 0, which still raises the wake; see
    // behaviour.md "The bat stirs the water while it stands still".
    if (mouse.lX < 0) {
        bat.movePlusX(amount);
    } else {
        bat.moveMinusX(amount);
    }
}

void newGame() {
    gameState = Ready;
    showLogo = 1;
    brickWall.reset();
    lives = 5;
    score = 0;
    bricksRemaining = 90;
    ball.launched = 0;
    ball.vx = 0.0f;
    ball.vy = 0.0f;
    ball.vHeight = 0.0f;
    ball.height = 0.0f;
    bat.place(300.0f, 420.0f);
    bat.seatBall();
    ball.updateWorld();
}

void resetControlsForLoad() {
    gameState = Ready;
    lives = 5;
    score = 0;
    bricksRemaining = 90;
    showLogo = 1;
    showFrameRate = 0;
    batMoveDir = 0;
    latches = Latches{};
}
