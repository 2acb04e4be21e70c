// A replay: the real game on the recording double, driven by a script and a pass clock.
#include "tools/replay/replay_run.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "common/settings.h"
#include "game/graphics/device.h"
#include "game/shell/app.h"
#include "game/shell/frame_step.h"
#include "platform/fake/fake.h"
#include "tools/replay/replay_trace.h"

const char* const kDefaultReplaySettings =
    "0\r\n1024\r\n768\r\n60\r\n22\r\n77\r\n1\r\n1\r\n1\r\n1\r\n1\r\n2\r\n1\r\n1\r\n1\r\n1\r\n"
    "2048\r\n2048\r\n1";

namespace {

// The scripted input of one pass: keys and buttons as last set, motion of this pass only.
class ScriptedInput {
public:
    explicit ScriptedInput(const ReplayScript& script) : script_(script) {}

    void applyPass(std::uint32_t pass) {
        std::int64_t dx = 0;  // no overflow for any number of 32-bit events
        std::int64_t dy = 0;
        for (; next_ < script_.events.size() && script_.events[next_].pass <= pass; ++next_) {
            const ReplayEvent& event = script_.events[next_];
            switch (event.kind) {
                case ReplayEvent::Kind::Key: fake::setKey(event.code, event.down); break;
                case ReplayEvent::Kind::Button: buttons_[event.code] = event.down; break;
                case ReplayEvent::Kind::Mouse:
                    if (event.pass == pass) {
                        dx += event.dx;
                        dy += event.dy;
                    }
                    break;
            }
        }
        fake::setMouse(wrapped(dx), wrapped(dy), buttons_[0]);
    }

    // A pass's motion as a 32-bit device counter reports it: the sum modulo 2^32.
    static LONG wrapped(std::int64_t sum) { return static_cast<LONG>(static_cast<std::uint32_t>(sum)); }

private:
    const ReplayScript& script_;
    std::size_t next_ = 0;
    bool buttons_[2] = {false, false};  // the game reads only the left one
};

// A directory of its own for the "d3d.ini" the game reads from its working directory.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& settingsText) {
        std::error_code ignored;
        previous_ = std::filesystem::current_path(ignored);
        char pattern[] = "/tmp/zandor-replay-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        path_ = pattern;
        std::ofstream(path_ / "d3d.ini", std::ios::binary) << settingsText;
        std::filesystem::current_path(path_, ignored);
        ready_ = !ignored;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    bool ready() const { return ready_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
    bool ready_ = false;
};

DWORD clockAt(std::uint32_t pass, std::uint32_t passMicroseconds) {
    return static_cast<DWORD>(static_cast<std::uint64_t>(pass) * passMicroseconds / 1000u);
}

}  // namespace

std::string settingsNote(const std::string& text) {
    Settings settings;
    const std::size_t read = parseSettings(text.data(), text.size(), settings);
    if (read == kSettingsFieldCount) return {};
    return "the game reads " + std::to_string(read) + " of the " + std::to_string(kSettingsFieldCount) +
           " values; from value " + std::to_string(read + 1) + " (" + settingsFieldName(read) +
           ") on it keeps its defaults";
}

bool runReplay(const ReplayOptions& options, const ReplayScript& script, std::FILE* out,
               std::string& error) {
    ScratchDirectory scratch(options.settingsText);
    if (!scratch.ready()) {
        error = "cannot make a working directory for the settings file";
        return false;
    }
    fake::reset();
    fake::setRecording(false);  // nobody reads the log, and a long run would pile it up
    fake::setTime(0);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registerGameWindowClass(instance) || !createGameWindow(instance)) {
        error = "the window could not be created";
        return false;
    }
    runStartup();
    if (errorText != nullptr) {
        error = std::string("start-up failed: ") + errorText;
        runShutdown();
        return false;
    }

    ScriptedInput input(script);
    WPARAM lastWParam = 0;
    for (;;) {
        const std::uint32_t pass = passCount;
        fake::setTime(clockAt(pass, options.passMicroseconds));
        input.applyPass(pass);
        if (!runMainLoopPass(lastWParam)) {
            if (errorText != nullptr) error = std::string("the game stopped: ") + errorText;
            break;
        }
        if (pass % options.traceEvery == 0) {
            const std::string line = traceLine(pass);
            std::fwrite(line.data(), 1, line.size(), out);
            std::fputc('\n', out);
        }
        if (pass >= script.endPass) break;
    }
    runShutdown();
    return error.empty();
}
