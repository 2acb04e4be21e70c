// zandor-replay: plays a script of inputs through the real game on the recording double and
// prints the game's state as JSON lines, the same on every machine.
//
//   zandor-replay [--settings FILE] [--pass-us U] [--every N] SCRIPT
//
// Exit 0 after the run; 2 with a one-line message for a bad command line or script or a
// settings file that cannot be read; 1 when the game itself stops with a message. A settings
// file is the game's to read: where its reader stops short, a note on stderr says so.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/replay/replay_run.h"
#include "tools/replay/replay_script.h"

namespace {

// A bad script or settings file: one line saying where and what, exit 2.
int refuse(const std::string& problem) {
    std::fprintf(stderr, "zandor-replay: %s\n", problem.c_str());
    return 2;
}

int usage(const std::string& problem) {
    return refuse(problem +
                  " (usage: zandor-replay [--settings FILE] [--pass-us U] [--every N] SCRIPT)");
}

bool positiveNumber(const char* text, std::uint32_t& value) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end && value > 0;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream whole;
    whole << in.rdbuf();
    text = whole.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ReplayOptions options;
    options.settingsText = kDefaultReplaySettings;
    std::string settingsPath;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--settings" && hasValue) {
            settingsPath = argv[++i];
        } else if (arg == "--pass-us" && hasValue) {
            if (!positiveNumber(argv[++i], options.passMicroseconds)) {
                return usage(std::string("--pass-us wants a positive integer, got \"") + argv[i] + "\"");
            }
        } else if (arg == "--every" && hasValue) {
            if (!positiveNumber(argv[++i], options.traceEvery)) {
                return usage(std::string("--every wants a positive integer, got \"") + argv[i] + "\"");
            }
        } else if (arg.starts_with("--") || !scriptPath.empty()) {
            return usage("unexpected argument \"" + arg + "\"");
        } else {
            scriptPath = arg;
        }
    }
    if (scriptPath.empty()) return usage("no script given");

    std::string error;
    if (!settingsPath.empty()) {
        if (!readFile(settingsPath, options.settingsText)) {
            return refuse("settings " + settingsPath + ": cannot be read");
        }
        if (const std::string note = settingsNote(options.settingsText); !note.empty())
            std::fprintf(stderr, "zandor-replay: settings %s: %s\n", settingsPath.c_str(), note.c_str());
    }
    std::ifstream scriptFile(scriptPath);
    if (!scriptFile) return refuse("script " + scriptPath + ": cannot be read");
    ReplayScript script;
    if (!parseReplayScript(scriptFile, script, error)) return refuse("script " + scriptPath + ": " + error);

    if (!runReplay(options, script, stdout, error)) {
        std::fprintf(stderr, "zandor-replay: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
