// The mouse: motion and buttons as the DirectInput mouse reads them, the cursor's display
// counter and position, and the capture that an exclusive mouse holds.
#pragma once

#include <SDL.h>
#include <windows.h>

#include <array>
#include <cstdint>

namespace platform_sdl {

// Running sums of all relative motion and wheel notches seen so far, and the buttons held
// (left, right, middle, first side button). A reader keeps the sums of its last read and
// takes the difference.
struct SdlMouseTotals {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t wheel = 0;  // in WHEEL_DELTA units of 120 per notch
    std::array<bool, 4> buttons{};
};
SdlMouseTotals mouseTotals() noexcept;
void mouseEvent(const SDL_Event& event) noexcept;

// The pointer in screen coordinates, as the last pumped events left it.
POINT cursorPosition() noexcept;

}  // namespace platform_sdl
