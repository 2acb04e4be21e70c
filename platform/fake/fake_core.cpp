// The call log, injected results, handle names of COM objects, argument text and reset().
#include "fake_internal.h"

#include "platform/core/core_unsupported.h"

#include <algorithm>
#include <functional>
#include <set>

namespace fake {
namespace {

// The scripted side of each call. Test code fills the three lower maps, and call() bumps a
// counter, runs the matching action, then picks a result. Occurrence numbers start at 1, because
// the counter is raised before it is compared.
struct Results {
    std::map<std::string, int> counts;  // calls so far, by name and by "object.name"
    // A hit here wins over `always` for the same key: with E_FAIL set for every call and S_OK for
    // occurrence 2, the second call gets through.
    std::map<std::string, std::map<int, HRESULT>> byOccurrence;
    std::map<std::string, HRESULT> always;
    std::map<std::string, std::map<int, std::function<void()>>> actions;
};

struct Core {
    // Gates log lines alone; counting, actions and injected results go on while it is off.
    bool recording = true;
    std::vector<std::string> log;
    Results results;
    std::map<std::string, int> handleCounts;          // per kind, for "vb3"
    std::vector<detail::ObjectLife*> live;            // creation order
    std::map<const void*, detail::ObjectLife*> byIdentity;
};

// Never freed: objects a test leaves alive stay reachable at exit and are not leaks.
Core& core() {
    static auto* instance = new Core;
    return *instance;
}

// Objects the program still held at a reset: kept reachable until they release themselves.
std::set<detail::ObjectLife*>& orphans() {
    static auto* instance = new std::set<detail::ObjectLife*>;  // never freed: stays reachable
    return *instance;
}

// A function-local static, so it exists as soon as another file's initialiser registers a hook at
// startup, whatever order the files are initialised in.
std::vector<void (*)()>& resetHooks() {
    static std::vector<void (*)()> instance;
    return instance;
}

// Taken out before it runs: the action may call the double again.
void runAction(const std::string& key) {
    // The reference stays good even if the action calls reset(), which assigns a new value to the
    // same Core and does not replace the object.
    Results& r = core().results;
    auto byName = r.actions.find(key);
    if (byName == r.actions.end()) return;
    auto hit = byName->second.find(r.counts[key]);
    if (hit == byName->second.end()) return;
    const std::function<void()> action = std::move(hit->second);
    byName->second.erase(hit);
    action();
}

// The result for the occurrence that was just counted under `key`, if the test set one.
bool injected(const std::string& key, HRESULT& result) {
    Results& r = core().results;
    const int occurrence = r.counts[key];
    auto byName = r.byOccurrence.find(key);
    if (byName != r.byOccurrence.end()) {
        auto hit = byName->second.find(occurrence);
        if (hit != byName->second.end()) {
            result = hit->second;
            return true;
        }
    }
    auto always = r.always.find(key);
    if (always != r.always.end()) {
        result = always->second;
        return true;
    }
    return false;
}

// Builds the text that tests compare: "Lock" with "0" and "64" gives "Lock(0,64)", and an empty
// list gives "Lock()".
std::string joined(const std::string& name, std::initializer_list<std::string> args) {
    std::string line = detail::concat({name, "("});
    bool first = true;
    for (const std::string& arg : args) {
        if (!first) line += ",";
        line += arg;
        first = false;
    }
    line += ")";
    return line;
}

}  // namespace

namespace detail {

// The order matters: the call is logged and counted first, then the action runs, and the result is
// looked up last. An action can therefore still set the result of the call that triggered it.
HRESULT call(const std::string& name, std::initializer_list<std::string> args) {
    if (core().recording) core().log.push_back(joined(name, args));
    ++core().results.counts[name];
    runAction(name);
    HRESULT result = S_OK;
    injected(name, result);
    return result;
}

// Counts one call under two keys. After two calls of vb1.Lock and one of vb3.Lock, "Lock" stands
// at 3 and "vb3.Lock" at 1, so a test can aim at either. `prefixed` changes the log line and
// nothing else.
HRESULT call(const std::string& object, const std::string& name,
             std::initializer_list<std::string> args, bool prefixed) {
    if (core().recording)
        core().log.push_back(prefixed ? concat({object, ".", joined(name, args)}) : joined(name, args));
    const std::string qualified = concat({object, ".", name});
    ++core().results.counts[name];
    ++core().results.counts[qualified];
    runAction(qualified);
    runAction(name);
    HRESULT result = S_OK;
    // The object's own entry wins: even an `always` result for "vb3.Lock" beats an occurrence
    // result for plain "Lock".
    if (!injected(qualified, result)) injected(name, result);
    return result;
}

HRESULT unsupported(const std::string& name) { return unsupported(name, name); }

// Neither counted nor open to an injected result, unlike call(). `logged` goes to the call log and
// `reported` to the platform's report.
HRESULT unsupported(const std::string& logged, const std::string& reported) {
    if (core().recording) core().log.push_back(concat({logged, "(unsupported)"}));
    platform_core::reportUnsupported(reported.c_str());
    // Set after the report, so nothing the report does can replace this error code.
    setLastErrorQuietly(ERROR_CALL_NOT_IMPLEMENTED);
    return E_NOTIMPL;
}


std::string concat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text.append(part);
    return text;
}

std::string dec(long long value) { return std::to_string(value); }

std::string hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Six significant digits: 0.5 logs as "0.5" and 1234567 as "1.23457e+06", so values that differ
// further down look the same in the log.
std::string flt(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The quotes keep a null pointer apart from a string whose text is null.
std::string str(const char* s) { return s ? concat({"\"", s, "\""}) : "null"; }

std::string boolText(BOOL value) { return dec(value); }

// Numbers count up per kind and are not reused when an object dies, so a handle names one object
// until the next reset.
ObjectLife::ObjectLife(const char* kind, const void* identity) : identity_(identity) {
    Core& c = core();
    handle_ = concat({kind, std::to_string(++c.handleCounts[kind])});
    c.live.push_back(this);
    c.byIdentity[identity] = this;
}

ObjectLife::~ObjectLife() {
    // After a reset the object is no longer in the core's lists, so it has just the orphan set to
    // leave.
    if (orphaned_) {
        orphans().erase(this);
        return;
    }
    Core& c = core();
    c.live.erase(std::remove(c.live.begin(), c.live.end(), this), c.live.end());
    c.byIdentity.erase(identity_);
}

// Writes no log line. The count is copied to a local because members are gone after the delete;
// once 0 comes back the caller must not touch the object.
ULONG ObjectLife::releaseQuietly() {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

ObjectLife* findObject(const IUnknown* object) {
    auto hit = core().byIdentity.find(object);
    return hit == core().byIdentity.end() ? nullptr : hit->second;
}

// An object created before the last reset is no longer registered and shows as "foreign", even
// while the program still holds it.
std::string objectName(const IUnknown* object) {
    if (!object) return "null";
    const ObjectLife* life = findObject(object);
    return life ? life->handle() : "foreign";
}

// Returns true so that a namespace-scope constant can be initialised with it, which makes the
// registration run at startup.
bool onReset(void (*hook)()) {
    resetHooks().push_back(hook);
    return true;
}

}  // namespace detail

// Live objects are moved to the orphan set before the Core is replaced, since their list goes with
// it. The hooks run last and so find an empty log and fresh counters. Recording is on again
// afterwards.
void reset() {
    Core& c = core();
    for (detail::ObjectLife* life : c.live) {
        life->orphan();
        orphans().insert(life);
    }
    c = Core{};
    for (void (*hook)() : resetHooks()) hook();
}

// Refers to the live log: later calls, clearLog() and reset() change what the caller sees, so copy
// it to keep a snapshot.
const std::vector<std::string>& calls() { return core().log; }

// The counters stay, so occurrence numbers still run from the last reset and not from here.
void clearLog() { core().log.clear(); }

void setRecording(bool on) { core().recording = on; }

// Keeps everything from the first match to the end, including lines without the prefix. No match
// gives an empty list.
std::vector<std::string> callsFrom(const std::string& prefix) {
    const std::vector<std::string>& log = core().log;
    auto first = std::find_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.compare(0, prefix.size(), prefix) == 0;
    });
    return {first, log.end()};
}

std::vector<std::string> callsMatching(const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    for (const std::string& line : core().log) {
        for (const std::string& prefix : prefixes) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                lines.push_back(line);
                // Without the break, a line that fits two prefixes would be listed twice.
                break;
            }
        }
    }
    return lines;
}

// `occurrence` counts from 1 since the last reset, so calls already made are included. Setting the
// same pair again replaces the earlier result.
void setResult(const std::string& name, int occurrence, HRESULT result) {
    core().results.byOccurrence[name][occurrence] = result;
}

void setResultAlways(const std::string& name, HRESULT result) {
    core().results.always[name] = result;
}

// The action runs once, after the call is logged and counted but before its result is chosen. A
// second action for the same name and occurrence replaces the first.
void doBefore(const std::string& name, int occurrence, std::function<void()> action) {
    core().results.actions[name][occurrence] = std::move(action);
}

std::vector<std::string> liveObjects() {
    std::vector<std::string> names;
    for (const detail::ObjectLife* life : core().live) names.push_back(life->handle());
    return names;
}

}  // namespace fake
