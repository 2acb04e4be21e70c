// Drawn frames per second from the millisecond timer, the movement factor and the 1,000-pass mean.
#include "game/shell/frame_timing.h"

#include <windows.h>  // the platform's <mmsystem.h> needs it first

#include <mmsystem.h>

#include "game/state/game_state.h"

namespace {

constexpr std::uint32_t kMeasureWindow = 10;  // ms; a measurement needs more than this
constexpr std::int32_t kRunLength = 1000;

// Truncation toward zero. A value no int32 can hold gives INT32_MIN, as the processor's own
// conversion does, instead of undefined behaviour.
std::int32_t truncToInt32(float value) {
    if (!(value > -2147483904.0f && value < 2147483648.0f)) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

}  // namespace

void updateFrameTiming() {
    const std::uint32_t now = timeGetTime();
    const std::uint32_t elapsed = now - measureTime;  // unsigned: a wrapped clock still subtracts
    if (elapsed > kMeasureWindow) {
        const std::uint32_t frames = framesDrawn - framesAtMeasure;
        frameRate = truncToInt32((static_cast<float>(frames) * 100.0f) /
                                 (static_cast<float>(elapsed) * 0.1f));
        framesAtMeasure = framesDrawn;
        measureTime = timeGetTime();
    }

    speedScale = 85.0f / static_cast<float>(static_cast<std::uint32_t>(frameRate));
    if (speedScale < 0.1f || speedScale > 10.0f) speedScale = 1.0f;

    // Two's-complement sum: a run of absurd rates wraps instead of overflowing.
    frameRateSum = static_cast<std::int32_t>(static_cast<std::uint32_t>(frameRateSum) +
                                        static_cast<std::uint32_t>(frameRate));
    if (++frameRateSamples == kRunLength) {
        averageFrameRate = static_cast<std::uint32_t>(truncToInt32(static_cast<float>(frameRateSum) * 0.001f));
        frameRateSum = 0;
        frameRateSamples = 0;
    }

    const std::uint32_t a = averageFrameRate;
    frameRateDigits = {static_cast<std::int32_t>(a / 1000), static_cast<std::int32_t>(a % 1000 / 100),
                       static_cast<std::int32_t>(a % 100 / 10), static_cast<std::int32_t>(a % 10)};
}

void startFrameClock() {
    measureTime = timeGetTime();
    updateFrameTiming();
}
