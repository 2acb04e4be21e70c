// Control of the recording test double: call log, injected results, scripted input and clock,
// described adapters, and what the program showed (message boxes, posted messages).
//
// Every entry point of the platform API that the double serves appends one line to the log,
// in call order, as "Name(arg,arg,...)" with no spaces:
// - integers in decimal; HRESULTs, colours, flags and masks as 0x%08X where the platform
//   writes them in hex (D3DCOLOR, D3DRS_AMBIENT values, usage/lock/behaviour flags);
// - render and texture-stage states and transform types by their platform names
//   ("SetRenderState(D3DRS_CULLMODE,3)", "SetTextureStageState(1,D3DTSS_COLOROP,4)",
//   "SetTransform(D3DTS_WORLD,...)"); a matrix argument is written as "m" and kept whole in
//   the object state below;
// - floats with %g; strings in double quotes; null pointers as "null";
// - objects by handle name, numbered per kind in creation order from 1: "d3d1", "dev1", "vb1",
//   "ib1", "tex1", "surf1", "mesh1", "di1", "didev1" (keyboard and mouse are both didev), "hwnd1".
// Method calls on objects are logged with the object first: "vb1.Lock(0,960,0)",
// "mesh1.DrawSubset(0)", "tex3.Release()". Device methods are logged without the device name:
// "SetRenderState(D3DRS_ZFUNC,2)", "DrawPrimitive(D3DPT_TRIANGLELIST,0,10)".
#pragma once

#include <d3d8.h>
#include <d3dx8.h>
#include <dinput.h>
#include <mmsystem.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fake {

// Everything back to a fresh start: log, results, objects, input, clock, adapters, files.
void reset();

// The call log.
const std::vector<std::string>& calls();
void clearLog();
// Log lines from the first line that starts with `prefix` on (empty when there is none).
std::vector<std::string> callsFrom(const std::string& prefix);
// Only the lines that start with one of the prefixes, in order.
std::vector<std::string> callsMatching(const std::vector<std::string>& prefixes);

// Results. `name` is the logged name without object ("CreateDevice", "Lock", "DrawSubset",
// "D3DXLoadMeshFromX", "GetDeviceState", "Direct3DCreate8", "RegisterClassA"...);
// `occurrence` counts calls of that name from 1 since the last reset. A pointer-returning
// call given a failing result returns null (Direct3DCreate8, CreateWindowExA) or 0
// (RegisterClassA). setResultAlways applies to every call of the name from now on.
void setResult(const std::string& name, int occurrence, HRESULT result);
void setResultAlways(const std::string& name, HRESULT result);

// Files the D3DX double treats as missing (their load fails with D3DXERR_INVALIDDATA).
// Every other non-empty path loads; an empty path always fails.
void setMissingFile(const std::string& path);
// Subsets of the mesh the D3DX double returns for a path (default 1; a path ending in
// "Arena.x" defaults to 30).
void setMeshSubsets(const std::string& path, int subsets);

// Scripted input. The keyboard snapshot and the mouse record are returned by every
// GetDeviceState until changed; mouse motion is returned once and then reads 0.
void setKey(int scanCode, bool down);
void releaseAllKeys();
void setMouse(LONG dx, LONG dy, bool leftButton);

// The clock that timeGetTime returns.
void setTime(DWORD milliseconds);
void advanceTime(DWORD milliseconds);

// Adapters reported by the Direct3D double. Default: one adapter "Fake Display Adapter"
// with 640x480, 800x600 and 1024x768 in X8R8G8B8 at 60 Hz, desktop 1024x768 X8R8G8B8 60,
// full capabilities (as a GL 3.3 device reports them), every depth format D16/D24X8/D24S8
// accepted and every enumerated format accepted by CheckDeviceType.
struct Adapter {
    std::string description = "Fake Display Adapter";
    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE desktopMode{1024, 768, 60, D3DFMT_X8R8G8B8};
    D3DCAPS8 caps{};
    std::vector<D3DFORMAT> depthFormats;      // accepted by CheckDeviceFormat and the match
    std::vector<D3DFORMAT> rejectedDisplays;  // display formats CheckDeviceType refuses
};
Adapter defaultAdapter();
void setAdapters(const std::vector<Adapter>& adapters);

// What the program showed.
struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};
const std::vector<MessageBoxCall>& messageBoxes();
struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
const std::vector<PostedMessage>& postedMessages();
int cursorShowCount();  // the ShowCursor counter, 0 at reset

// Live objects of the double (created and not yet released to 0), by handle name.
std::vector<std::string> liveObjects();

// Device state as the double holds it, for checks the log cannot show well.
struct DeviceState {
    std::map<DWORD, DWORD> renderStates;                          // only states ever set
    std::array<std::map<DWORD, DWORD>, 8> textureStageStates;     // only states ever set
    std::map<DWORD, D3DMATRIX> transforms;
    D3DMATERIAL8 material{};
    std::map<DWORD, D3DLIGHT8> lights;
    std::map<DWORD, BOOL> lightEnabled;
    std::array<std::string, 8> textures;  // handle names bound per stage, "null" when none
    DWORD vertexShader = 0;
    D3DPRESENT_PARAMETERS presentParameters{};  // as passed to the last CreateDevice or Reset
    DWORD behaviorFlags = 0;
};
const DeviceState& deviceState();

// The bytes last written into a vertex buffer (by handle name, e.g. "vb2").
std::vector<BYTE> bufferContents(const std::string& handle);

// Device loss: from now on Present and TestCooperativeLevel say D3DERR_DEVICELOST; after
// regainFocus() TestCooperativeLevel says D3DERR_DEVICENOTRESET until Reset succeeds.
void loseDevice();
void regainFocus();

// Dialogs: DialogBoxIndirectParamA builds the controls of the template, sends WM_INITDIALOG
// and then calls the script, which drives the dialog through the ordinary Win32 calls
// (SendDlgItemMessageA, CheckDlgButton, ...) plus clickControl; the dialog's result is what
// the procedure passed to EndDialog. Without a script the dialog ends at once with 0.
using DialogScript = std::function<void(HWND dialog, DLGPROC procedure)>;
void setDialogScript(DialogScript script);
// Sends WM_COMMAND(BN_CLICKED or LBN_SELCHANGE) for a control as a click would, after doing
// what the control itself does (an automatic radio button checks itself and clears its group).
void clickControl(HWND dialog, int controlId);
struct DialogControl {
    int id;
    std::string className;  // "Button", "ListBox", "Static"
    std::string text;
    DWORD style;
    bool enabled;
    UINT checked;
    std::vector<std::string> items;  // list boxes
    int selection;                   // list boxes, LB_ERR when none
};
std::vector<DialogControl> dialogControls(HWND dialog);

}  // namespace fake
