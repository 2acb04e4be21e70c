// The input script of a replay: key, mouse and button events by pass, and the last pass.
#include "tools/replay/replay_script.h"

#include <dinput.h>

#include <array>
#include <charconv>
#include <sstream>
#include <string_view>

namespace {

// Turns the text of a replay script into a list of events and an end pass. parseReplayScript
// splits each line into words, has parseLine check them and fill one event, and itself keeps the
// rules that span lines: passes never go back, and one end line closes the script. parseLine finds
// key codes through scanCodeOfKeyName, which searches the table below. Problems travel up as text,
// where an empty string means success, and parseReplayScript puts the line number in front.
struct KeyName {
    const char* name;
    int code;
};
// The # operator takes the argument's spelling before macro expansion, while the second use
// expands to the code: KEY(DIK_SPACE) becomes {"DIK_SPACE", 0x39}.
#define KEY(name) {#name, name}
// Every key name of dinput.h, aliases included.
constexpr std::array kKeyNames = std::to_array<KeyName>({
    KEY(DIK_ESCAPE), KEY(DIK_1), KEY(DIK_2), KEY(DIK_3), KEY(DIK_4), KEY(DIK_5), KEY(DIK_6),
    KEY(DIK_7), KEY(DIK_8), KEY(DIK_9), KEY(DIK_0), KEY(DIK_MINUS), KEY(DIK_EQUALS), KEY(DIK_BACK),
    KEY(DIK_TAB), KEY(DIK_Q), KEY(DIK_W), KEY(DIK_E), KEY(DIK_R), KEY(DIK_T), KEY(DIK_Y),
    KEY(DIK_U), KEY(DIK_I), KEY(DIK_O), KEY(DIK_P), KEY(DIK_LBRACKET), KEY(DIK_RBRACKET),
    KEY(DIK_RETURN), KEY(DIK_LCONTROL), KEY(DIK_A), KEY(DIK_S), KEY(DIK_D), KEY(DIK_F), KEY(DIK_G),
    KEY(DIK_H), KEY(DIK_J), KEY(DIK_K), KEY(DIK_L), KEY(DIK_SEMICOLON), KEY(DIK_APOSTROPHE),
    KEY(DIK_GRAVE), KEY(DIK_LSHIFT), KEY(DIK_BACKSLASH), KEY(DIK_Z), KEY(DIK_X), KEY(DIK_C),
    KEY(DIK_V), KEY(DIK_B), KEY(DIK_N), KEY(DIK_M), KEY(DIK_COMMA), KEY(DIK_PERIOD), KEY(DIK_SLASH),
    KEY(DIK_RSHIFT), KEY(DIK_MULTIPLY), KEY(DIK_LMENU), KEY(DIK_SPACE), KEY(DIK_CAPITAL),
    KEY(DIK_F1), KEY(DIK_F2), KEY(DIK_F3), KEY(DIK_F4), KEY(DIK_F5), KEY(DIK_F6), KEY(DIK_F7),
    KEY(DIK_F8), KEY(DIK_F9), KEY(DIK_F10), KEY(DIK_NUMLOCK), KEY(DIK_SCROLL), KEY(DIK_NUMPAD7),
    KEY(DIK_NUMPAD8), KEY(DIK_NUMPAD9), KEY(DIK_SUBTRACT), KEY(DIK_NUMPAD4), KEY(DIK_NUMPAD5),
    KEY(DIK_NUMPAD6), KEY(DIK_ADD), KEY(DIK_NUMPAD1), KEY(DIK_NUMPAD2), KEY(DIK_NUMPAD3),
    KEY(DIK_NUMPAD0), KEY(DIK_DECIMAL), KEY(DIK_OEM_102), KEY(DIK_F11), KEY(DIK_F12), KEY(DIK_F13),
    KEY(DIK_F14), KEY(DIK_F15), KEY(DIK_KANA), KEY(DIK_ABNT_C1), KEY(DIK_CONVERT),
    KEY(DIK_NOCONVERT), KEY(DIK_YEN), KEY(DIK_ABNT_C2), KEY(DIK_NUMPADEQUALS), KEY(DIK_PREVTRACK),
    KEY(DIK_AT), KEY(DIK_COLON), KEY(DIK_UNDERLINE), KEY(DIK_KANJI), KEY(DIK_STOP), KEY(DIK_AX),
    KEY(DIK_UNLABELED), KEY(DIK_NEXTTRACK), KEY(DIK_NUMPADENTER), KEY(DIK_RCONTROL), KEY(DIK_MUTE),
    KEY(DIK_CALCULATOR), KEY(DIK_PLAYPAUSE), KEY(DIK_MEDIASTOP), KEY(DIK_VOLUMEDOWN),
    KEY(DIK_VOLUMEUP), KEY(DIK_WEBHOME), KEY(DIK_NUMPADCOMMA), KEY(DIK_DIVIDE), KEY(DIK_SYSRQ),
    KEY(DIK_RMENU), KEY(DIK_PAUSE), KEY(DIK_HOME), KEY(DIK_UP), KEY(DIK_PRIOR), KEY(DIK_LEFT),
    KEY(DIK_RIGHT), KEY(DIK_END), KEY(DIK_DOWN), KEY(DIK_NEXT), KEY(DIK_INSERT), KEY(DIK_DELETE),
    KEY(DIK_LWIN), KEY(DIK_RWIN), KEY(DIK_APPS), KEY(DIK_POWER), KEY(DIK_SLEEP), KEY(DIK_WAKE),
    KEY(DIK_WEBSEARCH), KEY(DIK_WEBFAVORITES), KEY(DIK_WEBREFRESH), KEY(DIK_WEBSTOP),
    KEY(DIK_WEBFORWARD), KEY(DIK_WEBBACK), KEY(DIK_MYCOMPUTER), KEY(DIK_MAIL), KEY(DIK_MEDIASELECT),
    KEY(DIK_BACKSPACE), KEY(DIK_NUMPADSTAR), KEY(DIK_LALT), KEY(DIK_CAPSLOCK), KEY(DIK_NUMPADMINUS),
    KEY(DIK_NUMPADPLUS), KEY(DIK_NUMPADPERIOD), KEY(DIK_NUMPADSLASH), KEY(DIK_RALT),
    KEY(DIK_UPARROW), KEY(DIK_PGUP), KEY(DIK_LEFTARROW), KEY(DIK_RIGHTARROW), KEY(DIK_DOWNARROW),
    KEY(DIK_PGDN), KEY(DIK_CIRCUMFLEX),
});
#undef KEY

// Succeeds only if the number takes up the whole text and fits the type: "12x", "+5" and "" fail,
// and so do "-1" and "4294967296" for an unsigned 32-bit pass. After a failure `value` may still
// have changed, as "12x" stores 12.
template <typename Number>
bool parseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Accepts exactly these two lower-case words and leaves `down` alone for others.
bool parseUpDown(const std::string& text, bool& down) {
    if (text == "down") down = true;
    else if (text == "up") down = false;
    else return false;
    return true;
}

// One non-comment line into `event`; returns the problem, or an empty text.
std::string parseLine(const std::vector<std::string>& words, ReplayEvent& event, bool& isEnd) {
    isEnd = false;
    // `words` must hold at least one word; the caller skips blank lines. The pass is read before
    // the kind, so an end line carries one too.
    if (!parseNumber(words[0], event.pass)) return "pass \"" + words[0] + "\" is not a number";
    if (words.size() < 2) return "no event after the pass";
    const std::string& kind = words[1];
    // `count` includes the pass and the kind, which the message takes off again: "5 key DIK_A" has
    // three words where four are due, so it reports 2 values wanted and 1 given. At least two
    // words are present here, so the unsigned subtraction cannot wrap.
    const auto expect = [&](std::size_t count) {
        return words.size() == count ? std::string()
                                     : "\"" + kind + "\" takes " + std::to_string(count - 2) +
                                           " values, got " + std::to_string(words.size() - 2);
    };
    if (kind == "end") {
        isEnd = true;
        return expect(2);
    }
    if (kind == "key") {
        // The count has to be checked before words[2] and words[3] are read.
        if (std::string problem = expect(4); !problem.empty()) return problem;
        event.kind = ReplayEvent::Kind::Key;
        event.code = scanCodeOfKeyName(words[2]);
        if (event.code < 0) return "unknown key \"" + words[2] + "\"";
        if (!parseUpDown(words[3], event.down)) return "key state \"" + words[3] + "\" is not up or down";
        return {};
    }
    if (kind == "mouse") {
        if (std::string problem = expect(4); !problem.empty()) return problem;
        event.kind = ReplayEvent::Kind::Mouse;
        // Motion is signed, so "-5" is accepted; a value outside 32 bits is refused like any other
        // bad number.
        if (!parseNumber(words[2], event.dx)) return "mouse motion \"" + words[2] + "\" is not an integer";
        if (!parseNumber(words[3], event.dy)) return "mouse motion \"" + words[3] + "\" is not an integer";
        return {};
    }
    if (kind == "button") {
        if (std::string problem = expect(4); !problem.empty()) return problem;
        event.kind = ReplayEvent::Kind::Button;
        // The replay uses this code as an index into an array of two buttons, so no other number
        // may get through.
        if (words[2] != "0" && words[2] != "1") return "button \"" + words[2] + "\" is not 0 or 1";
        event.code = words[2] == "0" ? 0 : 1;
        if (!parseUpDown(words[3], event.down)) return "button state \"" + words[3] + "\" is not up or down";
        return {};
    }
    return "unknown event \"" + kind + "\"";
}

}  // namespace

int scanCodeOfKeyName(const std::string& name) {
    for (const KeyName& key : kKeyNames) {
        // Compares the characters, case included. Aliases are entries of their own, so DIK_UP and
        // DIK_UPARROW give the same code.
        if (name == key.name) return key.code;
    }
    return -1;
}

bool parseReplayScript(std::istream& in, ReplayScript& script, std::string& error) {
    // Starts from an empty script, whatever the caller passed in. On failure it holds the events
    // read before the bad line, so only the return value tells whether it is complete.
    script = ReplayScript{};
    std::string line;
    int lineNumber = 0;
    bool ended = false;
    std::uint32_t lastPass = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::vector<std::string> tokens;
        // Splitting at white space also drops the carriage return that a CRLF file leaves at the
        // end of each line.
        for (std::string word; words >> word;) tokens.push_back(word);
        // A '#' starts a comment only at the first word. After an event it counts as a value: "10
        // key DIK_A down # x" is refused with 4 values instead of 2.
        if (tokens.empty() || tokens[0][0] == '#') continue;
        const auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        // Blank lines and comments were skipped above and may follow the end line; a second end
        // line may not.
        if (ended) return fail("an event after the end line");
        ReplayEvent event;
        bool isEnd = false;
        if (std::string problem = parseLine(tokens, event, isEnd); !problem.empty()) return fail(problem);
        // The replay walks the events once with an index that only moves forward, so they must
        // come in order. Equal passes are fine, while 9 after 10 is refused. The end line is
        // checked too, so no event lies beyond endPass.
        if (event.pass < lastPass) {
            return fail("pass " + std::to_string(event.pass) + " comes after pass " +
                        std::to_string(lastPass));
        }
        lastPass = event.pass;
        if (isEnd) {
            ended = true;
            script.endPass = event.pass;
        } else {
            script.events.push_back(event);
        }
    }
    if (!ended) {
        // The number is that of the last line read, or 0 for an empty file.
        error = "line " + std::to_string(lineNumber) + ": the script has no end line";
        return false;
    }
    return true;
}
