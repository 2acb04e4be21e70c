// timeGetTime, timeBeginPeriod/timeEndPeriod and Sleep on the page's clock.
#include <mmsystem.h>
#include <windows.h>

#include <emscripten.h>

#include <cstdint>

// The page's clock counts from the page's load, in fractions of a millisecond; the timer
// counts whole milliseconds in 32 bits and wraps like the Windows one.
DWORD WINAPI timeGetTime() noexcept { return static_cast<DWORD>(static_cast<std::uint64_t>(emscripten_get_now())); }

// The clock already counts single milliseconds, so any period from 1 ms up is granted.
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod) noexcept { return uPeriod ? TIMERR_NOERROR : TIMERR_NOCANDO; }

MMRESULT WINAPI timeEndPeriod(UINT uPeriod) noexcept { return uPeriod ? TIMERR_NOERROR : TIMERR_NOCANDO; }

// A page cannot block; the wait returns to the browser for that long.
void WINAPI Sleep(DWORD dwMilliseconds) noexcept { emscripten_sleep(dwMilliseconds); }
