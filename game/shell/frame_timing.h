// Drawn-frame rate, the movement factor speedScale and the 1,000-pass average with its digits.
#pragma once

#include <array>
#include <cstdint>

extern std::uint32_t measureTime;
extern std::uint32_t framesAtMeasure;
extern std::int32_t frameRate;
extern float speedScale;
extern std::uint32_t averageFrameRate;
extern std::array<std::int32_t, 4> frameRateDigits;

// Start-up: the measurement clock starts now, then one updateFrameTiming.
void startFrameClock();
void updateFrameTiming();

void resetFrameTimingForLoad();
