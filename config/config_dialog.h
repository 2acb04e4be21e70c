// The config tool's dialog: adapter and mode lists, rendering options, and "Save".
#pragma once

#include <d3d8.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>

// The adapter whose modes and options the dialog shows.
extern std::uint32_t currentAdapter;

// The procedure of the dialog "MyDB".
INT_PTR CALLBACK configDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The list text of a mode ("1024 x 768 - 32 bit"); false for a format the list does not show.
bool modeLabel(const D3DDISPLAYMODE& mode, char* text, std::size_t size);

// Texts of the boxes that "Save" shows when it cannot save.
inline constexpr const char* kConfigBoxCaption = "Tidra Zandor Config";
inline constexpr const char* kNoModeSelectedText =
    "Please select a Screen Resolution before clicking \"Save\".";

void resetConfigDialogForLoad();
