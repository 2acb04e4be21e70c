// One line of a replay's trace: the game's state after a pass, as a JSON object.
#pragma once

#include <cstdint>
#include <string>

// The state of the game variables now, for the pass that started with passCount `pass`.
std::string traceLine(std::uint32_t pass);
