// The key and mouse bindings: which key or button, in which state, does what.
#include "game/shell/controls.h"

#include <windows.h>

#include "game/shell/input_devices.h"
#include "game/state/game_state.h"
#include "game/world/rules.h"

namespace {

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

}  // namespace

void applyKeyboardControls() {
    ControlLatches& latches = controlLatches;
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
        if (gameState == Ready) startPlay();
    });
    pressBinding(DIK_F, true, latches.f, [] { showFrameRate = showFrameRate != 0 ? 0 : 1; });
    if (keyDown(DIK_R)) newGame();
}

void applyMouseControls(const DIMOUSESTATE& mouse) {
    std::uint8_t& latch = controlLatches.leftButton;
    if (mouse.rgbButtons[0] == 0) {
        latch = 0;
    } else if (latch == 0) {
        latch = 1;
        if (gameState == Ready) {
            startPlay();
        } else if (!ball.launched && gameState == Playing) {
            launchBall();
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
