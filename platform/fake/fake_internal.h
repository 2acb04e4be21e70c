// What the files of the recording double share: log and results, handle names, argument text,
// the window registry and reset hooks. The double's dialog manager is written on this alone.
#pragma once

#include "fake.h"

#include <initializer_list>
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
struct Window {
    HWND handle = nullptr;
    std::string name;  // "hwnd3"
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;  // the owner of a dialog, the parent of a child
    int id = 0;             // a child's control id (hMenu of CreateWindowExA)
    HINSTANCE instance = nullptr;
    WNDPROC procedure = nullptr;        // from the class; null means DefWindowProcA
    DLGPROC dialogProcedure = nullptr;  // dialogs: messages go here instead
    LPARAM createParam = 0;
    bool enabled = true;
    bool visible = false;
    bool destroying = false;     // WM_DESTROY sent, record about to go
    std::vector<HWND> children;  // in creation order
};
// The live window of a handle, or null.
Window* findWindow(HWND window);
// Registers a window without logging or messages (windows the platform makes itself: dialogs
// and their controls). Fills in handle and name; adds it to its parent's children when
// WS_CHILD is set. CreateWindowExA makes its windows through here too and likewise sends no
// creation messages.
HWND addWindow(Window window);
// Destroys a window and its children without logging: WM_DESTROY to each (parent first), then
// the records go, with their queued messages and focus.
void destroyWindowTree(HWND window);
// Removes the queued messages of a window (it is being destroyed).
void dropQueuedMessages(HWND window);
// The children of a window with a given control id, first created first.
HWND childById(HWND parent, int id);
// Delivers a message to the window's dialog procedure, window procedure or the default, as
// SendMessageA does, without logging. 0 for a handle that is not a window.
LRESULT deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What DefWindowProcA does, without logging: WM_CLOSE destroys the window, the rest gives 0.
LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Window procedures of the system's own classes ("Button", "ListBox", ...), found by class
// name case-insensitively when CreateWindowExA meets a class the program did not register.
// Kept across reset().
void registerSystemClass(const std::string& className, WNDPROC procedure);

// Ends the background state of loseInput() (regainFocus calls it).
void endInputBackground();

// ---- Reset --------------------------------------------------------------------------
// Runs `hook` on every reset(), after the double's own state is back to its start.
// Returns true, so a file can register with a namespace-scope initialiser.
bool onReset(void (*hook)());

}  // namespace fake::detail
