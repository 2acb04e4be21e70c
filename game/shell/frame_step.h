// One pass of the game: timing, input, controls, the world's update and, every 30th pass, the frame.
#pragma once

#include <cstdint>

#include "game/state/game_state.h"

inline constexpr std::uint32_t kPassesPerFrame = 30;

// Returns null, or the message that ends the run.
const char* frameStep();
