// Game states, counters, display toggles, the key and mouse bindings and newGame.
#pragma once

#include <dinput.h>

#include <cstdint>

enum GameState : std::int32_t { Ready = 0, Playing = 1, Paused = 2 };

extern GameState gameState;
extern std::int32_t lives;
extern std::int32_t score;
extern std::int32_t bricksRemaining;
extern std::int32_t showLogo;
extern std::int32_t showFrameRate;
// 0 no bat move in this pass, 1 the last move was toward +x, 2 toward -x.
extern std::int32_t batMoveDir;

void applyKeyboardControls();
void applyMouseControls(const DIMOUSESTATE& mouse);
void newGame();

void resetControlsForLoad();
