// One line of a replay's trace: the game's state after a pass, as a JSON object.
#include "tools/replay/replay_trace.h"

#include <algorithm>
#include <cstdio>

#include "game/scenery/water_surface.h"
#include "game/shell/cameras.h"
#include "game/shell/controls.h"
#include "game/shell/frame_step.h"
#include "game/shell/frame_timing.h"
#include "game/state/game_state.h"
#include "game/world/bat.h"

namespace {

// Floats with nine significant digits, enough to read back the same float.
void appendFloat(std::string& out, float value) {
    // The longest finite result, such as -1.17549435e-38, has 15 characters, so the buffer leaves
    // room to spare.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    out += text;
}

// Seventeen significant digits are enough to read back the same double.
void appendDouble(std::string& out, double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    out += text;
}

// Leaves a trailing comma for the next field to follow or closeObject to overwrite. The name is
// not escaped, so it must need no JSON escaping.
void appendInteger(std::string& out, const char* name, long long value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
    out += ',';
}

void appendFloatField(std::string& out, const char* name, float value) {
    out += '"';
    out += name;
    out += "\":";
    appendFloat(out, value);
    out += ',';
}

// Turns the last field's comma into the brace: "vy":2, becomes "vy":2}. At least one field must
// come first, or the opening brace itself is overwritten.
void closeObject(std::string& out) {
    out.back() = '}';
}

}  // namespace

// Reads the live globals, so call it before the next pass changes them. The caller adds the
// newline.
std::string traceLine(std::uint32_t pass) {
    std::string out = "{";
    appendInteger(out, "pass", pass);
    appendInteger(out, "framesDrawn", framesDrawn);
    appendInteger(out, "gameState", gameState);
    appendInteger(out, "score", score);
    appendInteger(out, "lives", lives);
    appendInteger(out, "bricksRemaining", bricksRemaining);
    appendInteger(out, "cameraIndex", cameraIndex);
    appendFloatField(out, "speedScale", speedScale);
    appendInteger(out, "averageFrameRate", averageFrameRate);
    appendInteger(out, "carried", carried ? 1 : 0);
    appendInteger(out, "batMoveDir", batMoveDir);

    // The field before left a comma, so this key brings none; closeObject uses up the comma, so
    // the next key starts with its own.
    out += "\"ball\":{";
    appendFloatField(out, "x", ball.x);
    appendFloatField(out, "y", ball.y);
    appendFloatField(out, "height", ball.height);
    appendFloatField(out, "vx", ball.vx);
    appendFloatField(out, "vy", ball.vy);
    appendInteger(out, "launched", ball.launched != 0 ? 1 : 0);
    closeObject(out);
    out += ",\"bat\":{";
    appendFloatField(out, "minX", bat.minX);
    appendFloatField(out, "minY", bat.minY);
    closeObject(out);

    out += ",\"bricks\":[";
    // No index is written: a brick is known by its place in the array.
    for (const Brick& brick : brickWall.bricks) {
        out += '[';
        out += std::to_string(brick.state);
        out += ',';
        out += std::to_string(brick.hitsLeft);
        out += ',';
        appendFloat(out, brick.sinkDepth);
        out += "],";
    }
    // Replaces the comma after the last brick, so the wall must hold at least one.
    out.back() = ']';

    // Summed in double, row by row, so that the figure does not depend on float rounding order.
    double sum = 0.0;
    // Starting from a real height, not 0, keeps the range right when all heights share a sign:
    // 0.25 and 0.5 give min 0.25.
    float low = water.current[0];
    float high = water.current[0];
    for (float h : water.current) {
        sum += h;
        low = std::min(low, h);
        high = std::max(high, h);
    }
    out += ",\"water\":{\"sum\":";
    appendDouble(out, sum);
    out += ",\"min\":";
    appendFloat(out, low);
    out += ",\"max\":";
    appendFloat(out, high);
    // No trailing comma here, so both braces are appended: one for water, one for the whole line.
    out += "}}";
    return out;
}
