// Multimedia timer: the game's millisecond clock.
#pragma once

#include "windows.h"

typedef UINT MMRESULT;

#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

// Milliseconds since an arbitrary start, counting up in unsigned 32-bit steps and wrapping
// after about 49.7 days. Callers take differences unsigned.
DWORD WINAPI timeGetTime() noexcept;
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod) noexcept;
MMRESULT WINAPI timeEndPeriod(UINT uPeriod) noexcept;
