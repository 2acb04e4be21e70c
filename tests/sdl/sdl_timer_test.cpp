// The multimedia timer: monotonic milliseconds cut to 32 bits, wrapping as on Windows.
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/sdl/sdl_timer.h"

namespace {

using platform_sdl::timerValue;

TEST(SdlTimer, TheValueIsTheMonotonicMillisecondsCutTo32Bits) {
    struct Row {
        const char* name;
        std::uint64_t monotonic;
        DWORD offset;
        DWORD expected;
    };
    const Row rows[] = {
        {"at the start", 0, 0, 0},
        {"the offset adds", 1000, 5, 1005},
        {"last value before the wrap", 0xFFFFFFFFull, 0, 0xFFFFFFFFu},
        {"one more wraps to zero", 0x100000000ull, 0, 0},
        {"the offset carries past the wrap", 0xFFFFFFF0ull, 0x20, 0x10},
        {"49.7 days on, the same value again", 0x100000000ull + 1234, 0, 1234},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(timerValue(row.monotonic, row.offset), row.expected);
    }
    // What the game relies on: an unsigned difference across the wrap is the time that passed.
    EXPECT_EQ(timerValue(0x100000005ull, 0) - timerValue(0xFFFFFFFBull, 0), 10u);
}

TEST(SdlTimer, TimeGetTimeCountsUpThroughTheWrap) {
    // Put the wrap 3 ms ahead of the clock and read until it has gone by.
    platform_sdl::setTimerOffset(0);
    platform_sdl::setTimerOffset(0u - timeGetTime() - 3u);
    const DWORD first = timeGetTime();
    EXPECT_GE(first, 0xFFFFFFF0u) << "the offset did not bring the wrap near";
    DWORD previous = first, now = first;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (now >= first && std::chrono::steady_clock::now() < deadline) {
        now = timeGetTime();
        ASSERT_LT(now - previous, 0x80000000u) << "went back from " << previous << " to " << now;
        previous = now;
    }
    EXPECT_LT(now, first) << "no wrap within a second of 0x" << std::hex << first;
    EXPECT_LT(now - first, 100u) << "the difference across the wrap is the time that passed";
}

TEST(SdlTimer, PeriodsFromOneMillisecondAreGranted) {
    EXPECT_EQ(timeBeginPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeBeginPeriod(0), static_cast<MMRESULT>(TIMERR_NOCANDO));
}

}  // namespace
