// Control of the recording test double: call log, injected results, scripted input and clock,
// described adapters, and what the program showed (message boxes, posted messages).
//
// Every entry point of the platform API that the double serves appends one line to the log,
// in call order, as "Name(arg,arg,...)" with no spaces:
// - integers in decimal; HRESULTs, colours, flags and masks as 0x%08X where the platform
//   writes them in hex (D3DCOLOR, usage/lock/behaviour/clear flags, FVF codes, window styles,
//   DISCL_ and MB_ flags, PM_ options, DirectInput version, D3DX options and filters);
// - render and texture-stage states and transform types by their platform names
//   ("SetRenderState(D3DRS_CULLMODE,3)", "SetTextureStageState(1,D3DTSS_COLOROP,4)",
//   "SetTransform(D3DTS_WORLD,m)"); their values in decimal, except colours and masks in hex
//   (D3DRS_AMBIENT, FOGCOLOR, TEXTUREFACTOR, the stencil, colour-write, multisample and
//   clip-plane masks, WRAPn, LINEPATTERN, D3DTSS_BORDERCOLOR and D3DTSS_TEXCOORDINDEX, which
//   carries the D3DTSS_TCI_ flags) and float-valued states with %g (fog start/end/density,
//   point sizes and scales, D3DTSS_BUMPENV*, MIPMAPLODBIAS);
// - primitive types by name ("D3DPT_TRIANGLELIST"), window messages by name ("WM_DESTROY",
//   "LB_ADDSTRING"; others in decimal); enumerations such as D3DFORMAT, D3DPOOL, D3DDEVTYPE
//   and SW_ commands in decimal;
// - a matrix argument as "m", a material as "mat", a light as "light", presentation
//   parameters as "pp" (all kept whole in the state below), a viewport and a RECT written out
//   ("{0,0,640,480,0,1}"), other data pointers as "data", "rects", "rect", "region";
// - floats with %g; strings in double quotes; null pointers as "null"; BOOLs as 0 or 1;
// - objects by handle name, numbered per kind in creation order from 1: "d3d1", "dev1", "vb1",
//   "ib1", "tex1", "surf1", "mesh1", "di1", "didev1" (keyboard and mouse are both didev), "hwnd1";
//   GetModuleHandleA(null) gives "hinst1", GUIDs and data formats by name ("GUID_SysMouse",
//   "c_dfDIKeyboard"). An object the double did not make is "foreign".
// - Out-parameters are not written: "vb1.Lock(0,960,0x00000000)" for Lock(0, 960, &p, 0),
//   "didev1.GetDeviceState(256)", "CreateVertexBuffer(960,0x00000008,0x00000112,1)".
// Method calls on objects are logged with the object first: "vb1.Lock(0,960,0x00000000)",
// "mesh1.DrawSubset(0)", "tex3.Release()". Device methods are logged without the device name:
// "SetRenderState(D3DRS_ZFUNC,2)", "DrawPrimitive(D3DPT_TRIANGLELIST,0,10)"; only the IUnknown
// calls of every object carry its name ("dev1.Release()", "d3d1.AddRef()").
// The D3DX double writes the values it is given and not the device or the null buffers:
// "D3DXLoadMeshFromX(\"models/Arena.x\",0x00000220)", "mesh1.OptimizeInplace(0x05000000)",
// "D3DXCreateTextureFromFileExA(\"textures/LOGO.bmp\",0,0,0,0x00000000,21,1,0x00000002,
// 0x00000002,0xFF000000)" (path, width, height, mip levels, usage, format, pool, filter, mip
// filter, colour key).
// An entry point the double does not serve logs "Name(unsupported)" ("dev1.GetBackBuffer" is
// "GetBackBuffer(unsupported)"), names itself once on stderr and fails with E_NOTIMPL (or
// null, 0 or FALSE with ERROR_CALL_NOT_IMPLEMENTED).
//
// The double holds no references of its own on what the program binds (SetTexture,
// SetStreamSource, SetIndices keep handle names), and the D3DX mesh double holds none on its
// device, so liveObjects() shows exactly what the program created and has not released.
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

namespace dialog {
enum class DialogKey;  // platform/dialog/dialog_model.h
}

namespace fake {

// Everything back to a fresh start: log, results, objects, input, clock, adapters, files.
void reset();

// The call log.
const std::vector<std::string>& calls();
void clearLog();
// Off: calls are no longer written to the log (long scripted runs); results still count.
// On again at reset().
void setRecording(bool on);
// Log lines from the first line that starts with `prefix` on (empty when there is none).
std::vector<std::string> callsFrom(const std::string& prefix);
// Only the lines that start with one of the prefixes, in order.
std::vector<std::string> callsMatching(const std::vector<std::string>& prefixes);

// Results. `name` is the logged name without object ("CreateDevice", "Lock", "DrawSubset",
// "D3DXLoadMeshFromX", "GetDeviceState", "Direct3DCreate8", "RegisterClassA"...);
// `occurrence` counts calls of that name from 1 since the last reset, on every object alike
// (IDirect3D8::CreateDevice and IDirectInput8::CreateDevice both count as "CreateDevice").
// A name may also be qualified by a handle ("didev2.GetDeviceState", "vb3.Lock"): it then
// counts calls on that object only and wins over the bare name. A pointer-returning call
// given a failing result returns null (Direct3DCreate8, CreateWindowExA) or 0
// (RegisterClassA), a BOOL call FALSE; the call does nothing else and its out-parameters are
// null. A succeeding result other than S_OK (S_FALSE) lets the call do its work and is then
// returned. setResultAlways applies to every call of the name from now on.
void setResult(const std::string& name, int occurrence, HRESULT result);
void setResultAlways(const std::string& name, HRESULT result);
// Something that happens to the program from outside at a given moment: `action` runs when
// the call of `name` (bare or qualified, counted as for setResult) reaches `occurrence`, after
// it is logged and before it does its work ("the user closes the window during pass 3").
void doBefore(const std::string& name, int occurrence, std::function<void()> action);

// Files the D3DX double treats as missing (their load fails with D3DXERR_INVALIDDATA).
// Every other non-empty path loads; an empty path always fails.
void setMissingFile(const std::string& path);
// Subsets of the mesh the D3DX double returns for a path (default 1; a path ending in
// "Arena.x" defaults to 30).
void setMeshSubsets(const std::string& path, int subsets);

// Scripted input, read through the platform's one DirectInput (platform/core). The keys and
// the left button are returned by every GetDeviceState until changed; mouse motion adds up
// until a mouse read returns it and then reads 0 (motion from before the mouse was acquired is
// not reported). releaseAllKeys also lets the buttons go.
void setKey(int scanCode, bool down);
void releaseAllKeys();
void setMouse(LONG dx, LONG dy, bool leftButton);

// The game window leaves the foreground as far as DirectInput is concerned: every acquired
// DISCL_FOREGROUND device is unacquired and every GetDeviceState says DIERR_INPUTLOST until it
// is acquired again; Acquire says DIERR_OTHERAPPHASPRIO until regainFocus().
void loseInput();

// The clock that timeGetTime returns.
void setTime(DWORD milliseconds);
void advanceTime(DWORD milliseconds);

// Adapters reported by the Direct3D double. Default: one adapter "Fake Display Adapter"
// with 640x480, 800x600 and 1024x768 in X8R8G8B8 at 60 Hz, desktop 1024x768 X8R8G8B8 60,
// the OpenGL device's capabilities with 4096-texel textures, 8 units and 16x anisotropy, every
// depth format D16/D24X8/D24S8 accepted and every enumerated format accepted by CheckDeviceType.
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
POINT cursorPosition();  // where SetCursorPos put the cursor, (0,0) at reset

// A window class as RegisterClassA/ExA registered it, or null (names compare without case).
struct WindowClass {
    std::string name;
    UINT style;
    WNDPROC procedure;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
    std::string menu;
};
const WindowClass* windowClass(const std::string& name);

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
    D3DVIEWPORT8 viewport{};            // the whole back buffer until SetViewport
    std::string streamSource = "null";  // stream 0, by handle name
    UINT streamStride = 0;
    std::string indices = "null";
    UINT baseVertexIndex = 0;
};
const DeviceState& deviceState();

// The bytes last written into a vertex or index buffer (by handle name, e.g. "vb2"), also
// after the buffer was released; empty for an unknown handle.
std::vector<BYTE> bufferContents(const std::string& handle);

// The mip levels of a live texture (or the one level of a live image surface), largest first.
struct TextureLevel {
    UINT width;
    UINT height;
    D3DFORMAT format;
    INT pitch;
    std::vector<BYTE> bytes;  // pitch * height
};
std::vector<TextureLevel> textureLevels(const std::string& handle);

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
// Presses a key in the dialog as a user would; the shared dialog rules move the focus, tick
// buttons and tell the procedure. `pageRows` is how many rows a list shows, for the page keys.
void pressDialogKey(HWND dialog, dialog::DialogKey key, int pageRows = 1);
struct DialogControl {
    int id;
    std::string className;  // "Button", "ListBox", "Static"
    std::string text;
    DWORD style;
    bool enabled;
    UINT checked;
    std::vector<std::string> items;  // list boxes
    int selection;                   // list boxes, LB_ERR when none
    bool focused;
};
std::vector<DialogControl> dialogControls(HWND dialog);

}  // namespace fake
