// The input the backend fed in, as DirectInput reads it: the keys held and the mouse's sums.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

namespace platform_core {

// Running sums of all mouse motion and wheel turns fed in so far, and the buttons held (left,
// right, middle, first side button). A reader keeps the sums of its last read and takes the
// difference, so every mouse sees all motion since its own last read. The sums wrap (modulo
// 2^64), and so does the difference a read reports, as a 32-bit device counter does.
struct MouseTotals {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::uint64_t wheel = 0;
    std::array<bool, 4> buttons{};
};

// The keys held now by DirectInput scan code, 0x80 while down.
std::array<BYTE, 256> keysHeld() noexcept;
MouseTotals mouseTotals() noexcept;

}  // namespace platform_core
