// The config tool's start: the hidden owner window, the survey and the modal dialog.
#pragma once

#include <windows.h>

// The hidden window "D3D Zandor" that owns the dialog; null until the entry point made it.
extern HWND ownerWindow;

// What WinMain does: registers "DXClass", creates the hidden owner window, runs
// startConfigTool and releases the Direct3D interface object. Always returns 0.
int runConfigTool(HINSTANCE instance);

// Creates the Direct3D interface object, reads the desktop mode, surveys the adapters and runs
// the dialog. Returns null after "Save", or the text of what ended the tool instead.
const char* startConfigTool();

void resetConfigToolForLoad();
