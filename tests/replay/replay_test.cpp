// zandor-replay end to end: bad input is refused in one line, a short game's trace tells a
// story a reader can check by hand, and a longer game replays byte for byte.
#include "tools/replay/replay_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ReplayRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Files of the running test, named after it: the tests of this program run side by side.
std::string ownFile(const char* suffix) {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix;
}

// Runs the tool with `arguments` (already quoted where needed) in the test's directory.
ReplayRun replay(const std::string& arguments) {
    const std::string out = ownFile(".out");
    const std::string err = ownFile(".err");
    const std::string command = std::string("\"") + ZANDOR_REPLAY + "\" " + arguments + " >" +
                                out + " 2>" + err;
    const int status = std::system(command.c_str());
    ReplayRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readWhole(out);
    run.err = readWhole(err);
    return run;
}

std::string dataFile(const char* name) { return std::string(REPLAY_DATA_DIR) + "/" + name; }

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The few numbers a test reads from one trace line: "key", "ball.x", "bricks.17.0".
class TraceLine {
public:
    explicit TraceLine(const std::string& line) : text_(line) { parseValue(""); }
    double operator[](const std::string& key) const {
        auto hit = values_.find(key);
        if (hit == values_.end()) {
            ADD_FAILURE() << "no \"" << key << "\" in " << text_.substr(0, 80);
            return 0.0;
        }
        return hit->second;
    }
    int integer(const std::string& key) const { return static_cast<int>((*this)[key]); }
    const std::vector<std::string>& keys() const { return keys_; }

private:
    void parseValue(const std::string& path) {
        if (text_[at_] == '{') {
            ++at_;
            while (text_[at_] != '}') {
                const std::size_t close = text_.find('"', at_ + 1);
                const std::string key = text_.substr(at_ + 1, close - at_ - 1);
                if (path.empty()) keys_.push_back(key);
                at_ = close + 2;  // past the quote and the colon
                parseValue(path.empty() ? key : path + "." + key);
                if (text_[at_] == ',') ++at_;
            }
            ++at_;
        } else if (text_[at_] == '[') {
            ++at_;
            for (int index = 0; text_[at_] != ']'; ++index) {
                parseValue(path + "." + std::to_string(index));
                if (text_[at_] == ',') ++at_;
            }
            ++at_;
        } else {
            std::size_t used = 0;
            values_[path] = std::stod(text_.substr(at_, 40), &used);
            at_ += used;
        }
    }
    std::string text_;
    std::size_t at_ = 0;
    std::map<std::string, double> values_;
    std::vector<std::string> keys_;
};

std::vector<TraceLine> traceOf(const std::string& out) {
    std::vector<TraceLine> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.emplace_back(line);
    return lines;
}

TEST(ReplayTool, BadInputIsRefusedInOneLineWithExitTwo) {
    struct Row {
        const char* name;
        const char* script;  // written to bad.script; null runs `arguments` alone
        const char* arguments;
        const char* message;
    };
    const Row rows[] = {
        {"unknown key", "0 key DIK_SPACE down\n# comment\n\n5 key DIK_NOPE down\n9 end\n", "bad.script",
         "zandor-replay: script bad.script: line 4: unknown key \"DIK_NOPE\"\n"},
        {"passes out of order", "10 key DIK_SPACE down\n9 key DIK_SPACE up\n20 end\n", "bad.script",
         "zandor-replay: script bad.script: line 2: pass 9 comes after pass 10\n"},
        {"no end line", "0 key DIK_SPACE down\n", "bad.script",
         "zandor-replay: script bad.script: line 1: the script has no end line\n"},
        {"an event after the end", "5 end\n6 mouse 1 0\n", "bad.script",
         "zandor-replay: script bad.script: line 2: an event after the end line\n"},
        {"mouse motion not an integer", "3 mouse 1.5 0\n9 end\n", "bad.script",
         "zandor-replay: script bad.script: line 1: mouse motion \"1.5\" is not an integer\n"},
        {"a third mouse button", "3 button 2 down\n9 end\n", "bad.script",
         "zandor-replay: script bad.script: line 1: button \"2\" is not 0 or 1\n"},
        {"a key state that is neither", "3 key DIK_P pressed\n9 end\n", "bad.script",
         "zandor-replay: script bad.script: line 1: key state \"pressed\" is not up or down\n"},
        {"missing values", "3 key DIK_P\n9 end\n", "bad.script",
         "zandor-replay: script bad.script: line 1: \"key\" takes 2 values, got 1\n"},
        {"negative pass", "-3 end\n", "bad.script",
         "zandor-replay: script bad.script: line 1: pass \"-3\" is not a number\n"},
        {"unknown event", "3 jump\n9 end\n", "bad.script",
         "zandor-replay: script bad.script: line 1: unknown event \"jump\"\n"},
        {"missing script", nullptr, "missing.script",
         "zandor-replay: script missing.script: cannot be read\n"},
        {"zero trace interval", "9 end\n", "--every 0 bad.script",
         "zandor-replay: --every wants a positive integer, got \"0\" (usage: zandor-replay "
         "[--settings FILE] [--pass-us U] [--every N] SCRIPT)\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.script != nullptr) writeFile("bad.script", row.script);
        const ReplayRun run = replay(row.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, row.message);
        EXPECT_EQ(run.out, "");
    }
}

// A settings file is read as the game reads it, by the game's reader: what it takes the
// replay takes, and where it stops short of the nineteenth value a note says which value.
TEST(ReplayTool, SettingsAreReadAsTheGameReadsThem) {
    struct Row {
        const char* name;
        std::string settings;
        std::string note;  // on stderr; empty for a file read whole
    };
    const std::string head = "0\n1024\n768\n60\n22\n77\n";
    const std::string tail = "1\n1\n1\n2\n1\n1\n1\n1\n2048\n2048\n";  // values 9 to 18
    const std::string stopsAtWaves =
        "zandor-replay: settings own.ini: the game reads 18 of the 19 values; from value 19 (waveHeight) on it "
        "keeps its defaults\n";
    const Row rows[] = {
        {"a plus sign", "+" + head + "1\n1\n" + tail + "1", ""},
        {"a wave height too large for a float", head + "1\n1\n" + tail + "1e39", stopsAtWaves},
        {"eighteen values", head + "1\n1\n" + tail, stopsAtWaves},
        {"a switch of 2", head + "1\n2\n" + tail + "1",
         "zandor-replay: settings own.ini: the game reads 7 of the 19 values; from value 8 "
         "(hardwareVertexProcessing) on it keeps its defaults\n"},
    };
    writeFile(ownFile(".script"), "30 end\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile("own.ini", row.settings);
        const ReplayRun run = replay("--settings own.ini " + ownFile(".script"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, row.note);
        EXPECT_FALSE(run.out.empty()) << "the game ran and traced";
    }
}

// Every DIK_ name of the platform's dinput.h is a key of the script, each alias with the
// scan code of the key it names.
TEST(ReplayTool, EveryKeyNameOfDinputIsAccepted) {
    std::ifstream header(DINPUT_HEADER);
    ASSERT_TRUE(header) << DINPUT_HEADER;
    std::map<std::string, int> codes;
    for (std::string line; std::getline(header, line);) {
        std::istringstream words(line);
        std::string define, name, value;
        if (!(words >> define >> name >> value) || define != "#define" || name.rfind("DIK_", 0) != 0) continue;
        const auto alias = codes.find(value);
        codes[name] = alias != codes.end() ? alias->second : std::stoi(value, nullptr, 16);
    }
    ASSERT_FALSE(codes.empty()) << "no DIK_ names in " << DINPUT_HEADER;
    for (const auto& [name, code] : codes) EXPECT_EQ(scanCodeOfKeyName(name), code) << name;
    EXPECT_EQ(scanCodeOfKeyName("DIK_"), -1);
    EXPECT_EQ(scanCodeOfKeyName("dik_space"), -1);
}

// The motions of one pass add up as the mouse's 32-bit counter would: 2147483647 + 1 is one
// motion of -2147483648, which throws the bat to its limit toward +x.
TEST(ReplayTool, MotionsOfOnePassAddUpWrappedTo32Bits) {
    const char* start = "0 key DIK_SPACE down\n2 key DIK_SPACE up\n";
    writeFile(ownFile("-two.script"), std::string(start) + "5 mouse 2147483647 0\n5 mouse 1 0\n40 end\n");
    writeFile(ownFile("-one.script"), std::string(start) + "5 mouse -2147483648 0\n40 end\n");
    const ReplayRun two = replay("--every 1 " + ownFile("-two.script"));
    const ReplayRun one = replay("--every 1 " + ownFile("-one.script"));
    ASSERT_EQ(two.exitCode, 0) << two.err;
    ASSERT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(two.out, one.out);
    const std::vector<TraceLine> before = traceOf(one.out);
    ASSERT_GT(before.size(), 6u);
    EXPECT_GT(before[6]["bat.minX"], before[4]["bat.minX"]) << "the bat moved toward +x";
}

TEST(ReplayTool, TraceLinesCarryTheKeysInOrderAtTheirPasses) {
    writeFile(ownFile(".script"), "95 end\n");
    const ReplayRun run = replay("--every 30 " + ownFile(".script"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<TraceLine> trace = traceOf(run.out);
    ASSERT_EQ(trace.size(), 4u) << "passes 0, 30, 60 and 90";
    const std::vector<std::string> keys = {
        "pass",        "framesDrawn", "gameState", "score",      "lives",
        "bricksRemaining", "cameraIndex", "speedScale", "averageFrameRate", "carried",
        "batMoveDir",  "ball",        "bat",       "bricks",     "water"};
    EXPECT_EQ(trace[0].keys(), keys);
    for (std::size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].integer("pass"), static_cast<int>(30 * i));
        EXPECT_EQ(trace[i].integer("framesDrawn"), static_cast<int>(i + 1)) << "pass " << 30 * i << " drew";
        EXPECT_EQ(trace[i].integer("gameState"), 0);
        EXPECT_EQ(trace[i].integer("bricks.89.0"), 1);
    }
    EXPECT_EQ(trace[0]["ball.x"], 320.0);
    EXPECT_EQ(trace[0]["ball.y"], 417.0);
    EXPECT_EQ(trace[0]["bat.minX"], 300.0);
    EXPECT_LT(trace[3]["water.min"], 0.0) << "the resting ball presses the water";
}

TEST(ReplayTool, EscapeEndsTheRunAsItEndsTheGame) {
    writeFile(ownFile(".script"), "10 key DIK_ESCAPE down\n12 key DIK_ESCAPE up\n5000 end\n");
    const ReplayRun run = replay("--every 1 " + ownFile(".script"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<TraceLine> trace = traceOf(run.out);
    ASSERT_FALSE(trace.empty());
    // Each pass with Escape down posts a destroy, and the quit it causes comes out of the queue
    // only once nothing else waits: after pass 12 handled the last destroy, pass 13 retrieves
    // the quit before its frame step.
    EXPECT_EQ(trace.back().integer("pass"), 12);
}

// A short game: start, launch, let the ball run into the wall and past the bat, pause and
// resume, change the camera, start over with R.
TEST(ReplayTool, AShortGameFollowsTheRulesOfPlay) {
    const ReplayRun run = replay("--every 10 \"" + dataFile("short_game.script") + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<TraceLine> trace = traceOf(run.out);
    ASSERT_GT(trace.size(), 100u);

    const int pointsByKind[6] = {5, 10, 20, 30, 50, 100};
    std::vector<int> states;
    int lostBalls = 0;
    int knockedOut = 0;
    int cameraChanges = 0;
    bool newGameSeen = false;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const TraceLine& line = trace[i];
        SCOPED_TRACE("pass " + std::to_string(line.integer("pass")));
        int sunk = 0;
        for (int b = 0; b < 90; ++b) sunk += line.integer("bricks." + std::to_string(b) + ".0") != 1;
        EXPECT_EQ(line.integer("bricksRemaining") + sunk, 90);
        if (states.empty() || states.back() != line.integer("gameState")) {
            states.push_back(line.integer("gameState"));
        }
        if (i == 0) continue;
        const TraceLine& before = trace[i - 1];
        if (line.integer("score") == 0 && before.integer("score") > 0) {
            newGameSeen = true;
            EXPECT_EQ(line.integer("lives"), 5);
            EXPECT_EQ(line.integer("bricksRemaining"), 90);
            EXPECT_EQ(line.integer("gameState"), 0);
            continue;
        }
        int gained = 0;
        for (int b = 0; b < 90; ++b) {
            const std::string key = "bricks." + std::to_string(b) + ".0";
            if (before.integer(key) == 1 && line.integer(key) != 1) {
                gained += pointsByKind[5 - b / 15];
                ++knockedOut;
            }
        }
        EXPECT_EQ(line.integer("score") - before.integer("score"), gained);
        const int livesLost = before.integer("lives") - line.integer("lives");
        EXPECT_TRUE(livesLost == 0 || livesLost == 1);
        if (livesLost == 1) {
            ++lostBalls;
            EXPECT_EQ(line.integer("ball.launched"), 0);
            EXPECT_NEAR(line["ball.x"], line["bat.minX"] + 20.0, 1e-3) << "the ball sits on the bat";
        }
        cameraChanges += line.integer("cameraIndex") != before.integer("cameraIndex");
    }
    EXPECT_GE(knockedOut, 1);
    EXPECT_GE(lostBalls, 1);
    EXPECT_GE(cameraChanges, 1);
    EXPECT_TRUE(newGameSeen);
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 1, 0})) << "Ready, Playing, Paused, Playing, Ready";
}

// The clock sets speedScale: a pass of 50 us is a fast machine, one of 40 ms after a drawn
// pass 25 frames/s. The same 30 counts move the bat as far at each.
TEST(ReplayTool, TheSameMouseMotionMovesTheBatAsFarAtEveryFrameRate) {
    struct Row {
        const char* passUs;
        double speedScale;  // on the pass of the motion, the one after a drawn pass
    };
    const Row rows[] = {{"50", 0.1169}, {"500", 0.9444}, {"40000", 3.4}};
    writeFile(ownFile(".script"), "0 key DIK_SPACE down\n5 key DIK_SPACE up\n301 mouse -30 0\n302 end\n");
    const float travel = 30.0f * 0.71428573f;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("--pass-us ") + row.passUs);
        const ReplayRun run = replay(std::string("--every 1 --pass-us ") + row.passUs + " " + ownFile(".script"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<TraceLine> trace = traceOf(run.out);
        ASSERT_EQ(trace.size(), 303u);
        const TraceLine& moved = trace[301];
        EXPECT_NEAR(moved["speedScale"], row.speedScale, 1e-4);
        EXPECT_EQ(trace[300]["bat.minX"], 300.0);
        EXPECT_NEAR(moved["bat.minX"], 300.0 + travel, 1e-4);
        EXPECT_NEAR(moved["ball.x"], 320.0 + travel, 1e-4) << "the resting ball rides along";
    }
}

// At a drawn frame every 3 s most passes move the ball a little and the one after each drawn
// pass 8.5 times as far; the far wall sends the ball back even when such a pass took it
// behind the wall and the next short one leaves it there.
TEST(ReplayTool, AtASlowClockTheBallComesBackFromTheFarWall) {
    const ReplayRun run = replay("--every 10 --pass-us 100000 \"" + dataFile("far_wall.script") + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int reached = -1;
    int back = -1;
    double deepest = 1000.0;
    std::istringstream lines(run.out);
    for (std::string text; std::getline(lines, text);) {
        // The trace is long; only its last few thousand passes are read in full.
        if (std::stoi(text.substr(std::strlen("{\"pass\":"))) < 191000) continue;
        const TraceLine line(text);
        const double y = line["ball.y"];
        EXPECT_EQ(line.integer("lives"), 5) << "pass " << line.integer("pass");
        EXPECT_EQ(line.integer("ball.launched"), 1) << "pass " << line.integer("pass");
        deepest = std::min(deepest, y);
        if (reached < 0 && y < 21.0) reached = line.integer("pass");
        if (reached >= 0 && back < 0 && y > 120.0) back = line.integer("pass");
    }
    ASSERT_GE(reached, 0) << "the ball never reached the far wall";
    EXPECT_GT(deepest, 19.0) << "the ball went behind the far wall";
    EXPECT_GT(back, reached) << "the ball never came back into the pool";
}

TEST(ReplayTool, ALongGameReplaysByteForByte) {
    // Made with: zandor-replay --every 600 tests/replay/long_game.script > tests/replay/long_game.trace
    const std::string arguments = "--every 600 \"" + dataFile("long_game.script") + "\"";
    const ReplayRun first = replay(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const ReplayRun second = replay(arguments);
    EXPECT_TRUE(first.out == second.out) << "two runs differ";
    const std::string kept = readWhole(dataFile("long_game.trace"));
    ASSERT_FALSE(kept.empty());
    if (first.out != kept) {
        std::istringstream got(first.out);
        std::istringstream want(kept);
        std::string gotLine;
        std::string wantLine;
        for (int line = 1; std::getline(want, wantLine); ++line) {
            if (!std::getline(got, gotLine) || gotLine != wantLine) {
                FAIL() << "trace line " << line << " differs from long_game.trace\n  want " << wantLine
                       << "\n  got  " << gotLine;
            }
        }
        FAIL() << "the trace is longer than long_game.trace";
    }
}

}  // namespace
