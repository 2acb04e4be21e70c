// One pass of the game: timing, input, controls, the world's update and, every 30th pass, the frame.
#pragma once

#include <cstdint>

#include "game/graphics/math.h"

extern std::uint32_t passCount;
extern std::uint32_t framesDrawn;
extern Matrix viewMatrix;
extern Matrix projectionMatrix;

inline constexpr std::uint32_t kPassesPerFrame = 30;

// Returns null, or the message that ends the run.
const char* frameStep();

void resetFrameStepForLoad();
