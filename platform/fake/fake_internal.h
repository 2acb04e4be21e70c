// What the files of the recording double share: log and results, handle names, argument text,
// a view of the core's windows and reset hooks.
#pragma once

#include "fake.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fake::detail {

// ---- Log and results --------------------------------------------------------------------
// Appends "name(a,b,...)" to the log and returns what the test set for this occurrence of
// `name` (S_OK when nothing was set). Every call of an entry point goes through here once.
HRESULT call(const std::string& name, std::initializer_list<std::string> args);
// The same for a method: logs "object.name(a,b,...)"; a result set for "object.name" wins
// over one set for the bare name, and both occurrences count.
// `prefixed` false logs the bare name (device methods) while still counting "object.name".
HRESULT call(const std::string& object, const std::string& name,
             std::initializer_list<std::string> args, bool prefixed = true);
// An entry point the double does not serve: logs "name(unsupported)", writes the name to
// stderr the first time, sets ERROR_CALL_NOT_IMPLEMENTED and returns E_NOTIMPL.
HRESULT unsupported(const std::string& name);
// The same for a method: logs `logged` ("vb1.GetDesc"), reports `reported`
// ("IDirect3DVertexBuffer8::GetDesc").
HRESULT unsupported(const std::string& logged, const std::string& reported);
// The thread's last error, set without logging (SetLastError logs: the program called it).
void setLastErrorQuietly(DWORD error);
// Sets the last error from a failing injected result (its low word).
void setLastErrorFrom(HRESULT result);
// The clock timeGetTime reads.
DWORD clockNow();

// ---- Argument text, as fake.h describes it ----------------------------------------------
// Pieces appended into one string (GCC 12 misreports "literal" + std::string at -O3).
std::string concat(std::initializer_list<std::string_view> parts);
std::string dec(long long value);
std::string hex(DWORD value);    // 0x%08X
std::string flt(double value);   // %g
std::string str(const char* s);  // "quoted" or null
std::string boolText(BOOL value);
std::string messageName(UINT message);  // "WM_DESTROY", "LB_ADDSTRING", else decimal
// A message's lParam: the CREATESTRUCT of WM_NCCREATE and WM_CREATE as "data", else decimal.
std::string messageParamText(UINT message, LPARAM lParam);
std::string hwndName(HWND window);      // "hwnd3", "null", or "hwnd?" for a stale handle
std::string handleName(const void* handle);  // HINSTANCE/HICON/HCURSOR/HGDIOBJ of the double

// ---- COM objects ------------------------------------------------------------------------
// Every COM object of the double derives from FakeObject (fake_objects.h); this is what the
// registry keeps of it. Objects left alive by reset() are orphaned: they stay usable, but log
// nothing and no longer appear in liveObjects().
class ObjectLife {
public:
    ObjectLife(const char* kind, const void* identity);
    virtual ~ObjectLife();
    ObjectLife(const ObjectLife&) = delete;
    ObjectLife& operator=(const ObjectLife&) = delete;

    const std::string& handle() const { return handle_; }
    bool orphaned() const { return orphaned_; }
    void orphan() { orphaned_ = true; }
    // Internal references (the double holding an object): never logged.
    ULONG addRefQuietly() { return ++refs_; }
    ULONG releaseQuietly();

protected:
    ULONG refs_ = 1;

private:
    std::string handle_;
    const void* identity_;
    bool orphaned_ = false;
};
// The handle name of a COM object of the double, or "null" for null, or "foreign" for an
// object the double did not make.
std::string objectName(const IUnknown* object);
ObjectLife* findObject(const IUnknown* object);

// ---- Windows ----------------------------------------------------------------------------
// The windows are the core's (platform/core/core_windows.h); the double is its backend. A
// window as the core has it now, for the double's own checks.
struct Window {
    HWND handle = nullptr;
    std::string className;
    std::string text;
    DWORD style = 0;  // with WS_VISIBLE and WS_DISABLED as they are now
    int width = 0, height = 0;
    HWND parent = nullptr;  // the owner of a top-level window, the parent of a child
    int id = 0;             // a child's control id (hMenu of CreateWindowExA)
    bool enabled = true;
    bool visible = false;
};
// The live window of a handle; none for a handle that is no window or is being destroyed.
std::optional<Window> findWindow(HWND window);

// Ends the background state of loseInput() (regainFocus calls it).
void endInputBackground();

// ---- Reset --------------------------------------------------------------------------
// Runs `hook` on every reset(), after the double's own state is back to its start.
// Returns true, so a file can register with a namespace-scope initialiser.
bool onReset(void (*hook)());

}  // namespace fake::detail
