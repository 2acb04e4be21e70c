// The input script of a replay: key, mouse and button events by pass, and the last pass.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct ReplayEvent {
    enum class Kind { Key, Mouse, Button };
    std::uint32_t pass = 0;
    Kind kind = Kind::Key;
    int code = 0;       // scan code of a key, or mouse button 0 (left) or 1 (right)
    bool down = false;  // keys and buttons
    std::int32_t dx = 0;  // mouse motion
    std::int32_t dy = 0;
};

struct ReplayScript {
    std::vector<ReplayEvent> events;  // in non-decreasing pass order
    std::uint32_t endPass = 0;        // the run stops after this pass
};

// Reads a whole script. On a bad script returns false with `error` saying "line N: what".
bool parseReplayScript(std::istream& in, ReplayScript& script, std::string& error);

// The DirectInput scan code of a name such as "DIK_SPACE", or -1 when there is none.
int scanCodeOfKeyName(const std::string& name);
