// The PC keyboard: SDL scan codes to DirectInput scan codes and Windows virtual keys, and SDL's
// key events passed on to DirectInput.
#pragma once

#include <SDL.h>
#include <windows.h>

#include <span>

namespace platform_sdl {

struct SdlKey {
    SDL_Scancode scancode;
    BYTE dik;  // DirectInput scan code: the set-1 make code, 0x80 added for extended keys
    BYTE vk;   // Windows virtual key (US layout)
    const char* name;
};

// Every key of a 105-key PC keyboard with its numeric keypad, one row each.
std::span<const SdlKey> keyTable() noexcept;
// The row of a scan code, or null for a key the table does not have.
const SdlKey* findKey(SDL_Scancode scancode) noexcept;

// A key seen down or up through the event watch, passed on by its DirectInput code.
void keyboardEvent(const SDL_KeyboardEvent& event) noexcept;

}  // namespace platform_sdl
