// The game program's entry.
#include <windows.h>

#include "game/shell/app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return runGame(instance); }
