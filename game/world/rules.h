// The game's rules over its state: a new game, starting and pausing play, launching the ball.
#pragma once

// Puts the whole game back to its starting position: Ready with the banner, the wall standing,
// the counters at 5, 0 and 90, the ball resting on the bat at its start.
void newGame();
// Ready becomes Playing.
void startPlay();
// Playing becomes Paused, and anything else Playing.
void togglePause();
// The resting ball leaves the bat toward the far wall.
void launchBall();
