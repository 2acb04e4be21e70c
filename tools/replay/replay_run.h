// A replay: the real game on the recording double, driven by a script and a pass clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/replay/replay_script.h"

struct ReplayOptions {
    std::string settingsText;       // the whole text of the "d3d.ini" the game reads
    std::uint32_t passMicroseconds = 500;  // the clock reads floor(passCount * this / 1000) ms
    std::uint32_t traceEvery = 30;  // a trace line after each pass P with P mod this = 0
};

// The "d3d.ini" that the config tool's dialog saves by default for one adapter that offers
// every capability: its desktop mode 1024x768 X8R8G8B8 at 60 Hz with D24X8, linear filtering,
// every box checked, high mesh detail, normal waves.
extern const char* const kDefaultReplaySettings;

// What the game will make of a settings text, read with the game's own reader: empty when it
// reads all nineteen values, else which value it stops at (the game then keeps its defaults
// from there on, and so does the replay).
std::string settingsNote(const std::string& text);

// Runs the game from start-up through the script's end pass (or until it quits), writing the
// trace to `out`. Returns false with `error` set when the game stops with a message.
bool runReplay(const ReplayOptions& options, const ReplayScript& script, std::FILE* out,
               std::string& error);
