// The multimedia timer's clock: milliseconds from a monotonic source, cut to 32 bits.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform_sdl {

// timeGetTime's value for a monotonic reading in milliseconds and a start offset: the sum
// cut to 32 bits, so that it wraps after 2^32 ms as on Windows.
constexpr DWORD timerValue(std::uint64_t monotonicMilliseconds, DWORD offset) noexcept {
    return static_cast<DWORD>(monotonicMilliseconds + offset);
}

// Moves the clock by `offset` milliseconds (0 at start), so that a test can bring the wrap
// near. The clock stays monotonic between changes.
void setTimerOffset(DWORD offset) noexcept;

}  // namespace platform_sdl
