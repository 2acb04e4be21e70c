// The game's rules over its state: a new game, starting and pausing play, launching the ball.
#include "game/world/rules.h"

#include "game/state/game_state.h"

void newGame() {
    gameState = Ready;
    showLogo = 1;
    brickWall.reset();
    lives = 5;
    score = 0;
    bricksRemaining = kBrickCount;
    ball.launched = 0;
    ball.vx = 0.0f;
    ball.vy = 0.0f;
    ball.vHeight = 0.0f;
    ball.height = 0.0f;
    bat.place(300.0f, 420.0f);
    bat.seatBall();
    ball.updateWorld();
}

void startPlay() { gameState = Playing; }

void togglePause() { gameState = gameState == Playing ? Paused : Playing; }

void launchBall() {
    ball.launched = 1;
    ball.vx = 0.05f;
    ball.vy = -0.05f;
}
