// timeGetTime, timeBeginPeriod/timeEndPeriod and Sleep on the system's monotonic clock.
#include "platform/sdl/sdl_timer.h"

#include <mmsystem.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace platform_sdl {
namespace {
std::atomic<DWORD> timerOffset{0};
}

void setTimerOffset(DWORD offset) noexcept { timerOffset = offset; }

}  // namespace platform_sdl

using namespace platform_sdl;

DWORD WINAPI timeGetTime() noexcept {
    // steady_clock is CLOCK_MONOTONIC: time since boot, like the Windows timer.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return timerValue(static_cast<std::uint64_t>(ms), timerOffset.load());
}

// The clock already counts single milliseconds, so any period from 1 ms up is granted.
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod) noexcept { return uPeriod ? TIMERR_NOERROR : TIMERR_NOCANDO; }

MMRESULT WINAPI timeEndPeriod(UINT uPeriod) noexcept { return uPeriod ? TIMERR_NOERROR : TIMERR_NOCANDO; }

void WINAPI Sleep(DWORD dwMilliseconds) noexcept {
    if (dwMilliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}
