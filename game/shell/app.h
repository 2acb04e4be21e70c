// The game's entry, window, start-up chain, main loop and shut-down sequence.
#pragma once

#include <windows.h>

#include "game/state/game_state.h"

inline constexpr const char* kWindowClassName = "DXClass";
inline constexpr const char* kWindowTitle = "Tidra Zandor";

// WinMain's body: register the class, create the window, start up, loop, shut down.
int runGame(HINSTANCE instance);
// The class "DXClass" as the game registers it; false when RegisterClassA fails.
bool registerGameWindowClass(HINSTANCE instance);
// The game window "Tidra Zandor" of that class, shown, kept in appWindow with the instance in
// appInstance; false when CreateWindowExA fails. Everything that runs the game opens it so.
bool createGameWindow(HINSTANCE instance);
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void runStartup();
void runShutdown();
// One attempt to bring a lost device back (resetDevice), and once it is back the game's
// part: a game in play comes back paused, the keyboard is acquired again, the cursor hidden
// and set to (200, 200). The first failure's message, or null.
const char* recoverLostDevice();
// One pass of the main loop. False once the loop is over: the quit came, the window is gone,
// or a failure was shown (errorText). `lastWParam` follows the messages retrieved.
bool runMainLoopPass(WPARAM& lastWParam);
