// Win32 types, constants and entry points that the game and the config tool use.
#pragma once

#include <cstddef>
#include <cstdint>

// Supplies fixed-width integer types, numeric constants, structures and function declarations so
// that source written against Win32 builds without the system's own header. A program registers a
// window class holding its WNDPROC, creates a window, then fetches each MSG with GetMessageA or
// PeekMessageA and passes it to DispatchMessageA, which calls that procedure; what the procedure
// doesn't handle goes to DefWindowProcA. Message arguments travel in the pointer-wide WPARAM and
// LPARAM, packed by the MAKE macros and split by LOWORD and HIWORD. Failure is reported by a
// negative HRESULT or by a failing return value followed by GetLastError, depending on the call.
typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
// Fixed at 32 bits instead of using long, which is 64 bits wide on 64-bit Linux and would change
// the size of POINT, RECT and the other structures built from it.
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::int32_t INT;
typedef std::uint32_t UINT;
// An integer, not bool: test it against zero, because a true result need not equal TRUE.
typedef std::int32_t BOOL;
typedef std::int16_t SHORT;
typedef char CHAR;
typedef float FLOAT;
// Must stay signed, since SUCCEEDED and FAILED read the top bit as the sign.
typedef std::int32_t HRESULT;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
// Pointer-wide, as are LPARAM and LRESULT, because messages carry pointers in them; storing one in
// a DWORD would cut off its upper half in a 64-bit build.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef std::int64_t LONGLONG;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;

#define TRUE 1
#define FALSE 0
#define CALLBACK
#define WINAPI
#define APIENTRY
#define STDMETHODCALLTYPE
#define CONST const

// Handles are distinct opaque pointer types, as with STRICT.
struct HWND__;
struct HINSTANCE__;
struct HICON__;
struct HCURSOR__;
struct HBRUSH__;
struct HMENU__;
struct HGDIOBJ__;
struct HDC__;
struct HMONITOR__;
typedef HWND__* HWND;
typedef HINSTANCE__* HINSTANCE;
// The same type as HINSTANCE, so the result of GetModuleHandleA can go straight into a class's
// hInstance.
typedef HINSTANCE HMODULE;
typedef HICON__* HICON;
typedef HCURSOR__* HCURSOR;
typedef HBRUSH__* HBRUSH;
typedef HMENU__* HMENU;
typedef HGDIOBJ__* HGDIOBJ;
typedef HDC__* HDC;
typedef HMONITOR__* HMONITOR;
// Being void*, this accepts the typed handles by implicit conversion, so the compiler won't object
// to an HWND passed to CloseHandle.
typedef void* HANDLE;
struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

// The members add up to 4 + 2 + 2 + 8 = 16 bytes with no padding between them.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;

// Compares member by member and stops at the first difference; ids that differ just in Data4[7]
// need all eight turns of the loop.
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }

// Both views share the same 8 bytes, and LowPart comes first, which matches a little-endian
// machine: HighPart 1 with LowPart 2 reads as QuadPart 4294967298. HighPart is signed because it
// holds the sign of the whole.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

// By Win32 convention right and bottom lie just outside the area, so the width is right - left: 0
// to 640 covers pixels 0 to 639.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};
// Buffer is the start of a variable-length tail, so allocate for the contents and not by sizeof.
// With the 32-byte header and 16 bytes for each RECT, a region of two rectangles needs 64 bytes.
struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// HRESULTs and their tests.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
// Severity goes to bit 31, facility starts at bit 16 and the code fills the low bits: (1, 0x876,
// 2901) gives 0x88760B55. Nothing is masked, so a code above 0xFFFF would spill into the facility.
// The final cast narrows to 32 bits, which turns bit 31 into the sign.
#define MAKE_HRESULT(sev, fac, code) \
    ((HRESULT)(((unsigned long)(sev) << 31) | ((unsigned long)(fac) << 16) | ((unsigned long)(code))))
#define S_OK ((HRESULT)0)
// Counts as success, since 1 is not negative; code that must tell it from S_OK has to compare the
// value itself.
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
// Facility 7 wraps a Win32 error in the low 16 bits: 0x57 is 87, ERROR_INVALID_PARAMETER. E_HANDLE
// wraps 6 in the same way.
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define E_HANDLE ((HRESULT)0x80070006L)

// These are the positive codes of GetLastError, not HRESULTs: FAILED(ERROR_INVALID_HANDLE) is
// false because 6 is not negative.
#define ERROR_SUCCESS 0L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_DEVICE_NOT_CONNECTED 1167L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

// Files: access, sharing, creation, attributes, types and moves.
#define GENERIC_READ 0x80000000L
#define GENERIC_WRITE 0x40000000L
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define CREATE_NEW 1
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003
#define MOVEFILE_REPLACE_EXISTING 0x00000001
// CreateFileA reports failure with this all-ones pointer and not with null, so a null test would
// take a failed open for a good handle.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// The result is unsigned, so a signed 16-bit value such as a mouse coordinate must be cast to
// short: a packed -1 comes out as 65535 otherwise.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// The first argument becomes the low word and the second the high word: (640, 480) gives
// 0x01E00280. The high word is widened to DWORD before the shift, because a WORD would promote to
// signed int and values from 0x8000 up would reach its sign bit.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
// The step through DWORD keeps the upper half zero in a 64-bit build. Without it a high word of
// 0x8000 or more would make the LONG negative and sign-extend.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
// Hides a 16-bit number in a string pointer, so the result must not be dereferenced.
// IS_INTRESOURCE recognises it by finding nothing above bit 15.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

// COM's root interface. Every interface of the platform derives from it.
struct IUnknown {
    // By COM's rules a successful query adds a reference, which the caller must give back with
    // Release.
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObj) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    // Protected, so deleting through an interface pointer doesn't compile and lifetime stays with
    // Release. It isn't virtual either: a virtual destructor would add entries to the method table
    // and shift the methods of derived interfaces.
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

// Window messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
// The low word of wParam holds one of the WA_ values; the high word tells whether the window is
// minimised, so comparing the whole wParam can fail.
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// Ends the message loop: it makes GetMessageA return 0, and PostQuitMessage is the usual way to
// request it. A PeekMessageA loop has to check for it itself.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_GETMINMAXINFO 0x0024
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCACTIVATE 0x0086
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
// The high word of wParam is a signed distance, negative when the wheel turns towards the user, so
// cast it to short.
#define WM_MOUSEWHEEL 0x020A
#define WM_USER 0x0400

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Window class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Equals WS_BORDER | WS_DLGFRAME, so a test for a caption must compare both bits; a non-zero
// result may mean a border alone.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. The meaning depends on
// whether the style belongs to a framed window or to a control in a dialog.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_APPWINDOW 0x00040000L
#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// PeekMessage options.
#define PM_NOREMOVE 0x0000
// With PM_NOREMOVE the message stays queued, so a polling loop would meet it again on the next
// call.
#define PM_REMOVE 0x0001

// Message boxes.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_YESNO 0x00000004L
#define MB_ICONERROR 0x00000010L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
// The icons are numbers in one hex digit, not separate flags: 0x30 contains the bits of both 0x10
// and 0x20, so don't combine them.
#define MB_ICONWARNING 0x00000030L
#define MB_ICONINFORMATION 0x00000040L
#define MB_SETFOREGROUND 0x00010000L
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// Resources and stock objects.
#define IDC_ARROW MAKEINTRESOURCEA(32512)
// The same number as IDC_ARROW; the function called, LoadIconA or LoadCursorA, decides which kind
// of resource it names.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4

// System metrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// Unlike a WNDPROC, a dialog procedure returns non-zero for a message it handled and zero
// otherwise, and doesn't call DefWindowProcA.
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct WNDCLASSEXA {
    // Set this to sizeof(WNDCLASSEXA) before calling RegisterClassExA; WNDCLASSA has no such
    // member.
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

typedef WORD ATOM;

// What WM_NCCREATE and WM_CREATE point their lParam at.
struct CREATESTRUCTA {
    // Carries the lpParam given to CreateWindowExA, the usual way to hand an object pointer to the
    // window procedure.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, the reverse of the argument order of
    // CreateWindowExA; positional initialisers must follow this order.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTA* LPCREATESTRUCTA;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// Dialog templates, in the in-memory layout that DialogBoxIndirectParamA reads: a DLGTEMPLATE,
// then menu, class and title as WORD arrays, the font (DS_SETFONT), then per control a
// DWORD-aligned DLGITEMTEMPLATE followed by class, title and creation-data WORD arrays.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    // Number of control entries that follow; it has to match what is written, since the reader
    // relies on it to know where to stop.
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
// Packing to 2 bytes makes this and DLGTEMPLATE 18 bytes; natural alignment would pad them to 20
// and move the WORD arrays behind them. The DWORD alignment of each entry must therefore be added
// by whoever builds the template.
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;

// Dialog styles.
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_SETFOREGROUND 0x200L
#define DS_CENTER 0x0800L

// Button styles, notifications and states.
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_GROUPBOX 0x00000007L
#define BS_AUTORADIOBUTTON 0x00000009L
// Button kinds are numbers in the low four bits, so mask before comparing: BS_AUTOCHECKBOX is 3,
// which also contains the bits of BS_DEFPUSHBUTTON and BS_CHECKBOX.
#define BS_TYPEMASK 0x0000000FL
// Arrives in the high word of WM_COMMAND's wParam, with the control's id in the low word.
#define BN_CLICKED 0
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001

// Static styles.
#define SS_LEFT 0x00000000L

// List box styles, messages and notifications.
#define LBS_NOTIFY 0x0001L
// LB_ADDSTRING then places text in sorted order, so use the index it returns; LB_INSERTSTRING
// keeps the position it is given.
#define LBS_SORT 0x0002L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETCURSEL 0x0186
#define LB_GETCURSEL 0x0188
// The message carries no buffer size, so ask LB_GETTEXTLEN first and allow one more byte for the
// terminator.
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
// LB_GETCURSEL also gives this when nothing is selected, so check before using the result as an
// index.
#define LB_ERR (-1)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

#define WC_DIALOG MAKEINTRESOURCEA(0x8002)

// Entry points. On Linux they are served by the platform layer; a program's own entry is
// WinMain, which the layer's main() calls.
extern "C++" {
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) noexcept;
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass) noexcept;
BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) noexcept;
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam) noexcept;
BOOL WINAPI DestroyWindow(HWND hWnd) noexcept;
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) noexcept;
BOOL WINAPI UpdateWindow(HWND hWnd) noexcept;
BOOL WINAPI IsWindow(HWND hWnd) noexcept;
BOOL WINAPI SetForegroundWindow(HWND hWnd) noexcept;
HWND WINAPI GetForegroundWindow() noexcept;
HWND WINAPI SetFocus(HWND hWnd) noexcept;
HWND WINAPI GetFocus() noexcept;
BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) noexcept;
int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) noexcept;
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) noexcept;
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept;

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) noexcept;
// Returns 0 for WM_QUIT and -1 on error, so a loop that tests just for non-zero keeps running
// after an error.
BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) noexcept;
// Returns without waiting for the message to be handled, so a pointer to a local variable may be
// dead by then; SendMessageA waits for the result.
BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept;
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept;
void WINAPI PostQuitMessage(int nExitCode) noexcept;
BOOL WINAPI TranslateMessage(const MSG* lpMsg) noexcept;
// Declared noexcept, so an exception that escapes from a window procedure through this call ends
// the program.
LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) noexcept;

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) noexcept;
// Adjusts a display counter instead of setting a state, so each hide needs a matching show.
int WINAPI ShowCursor(BOOL bShow) noexcept;
BOOL WINAPI SetCursorPos(int X, int Y) noexcept;
BOOL WINAPI GetCursorPos(LPPOINT lpPoint) noexcept;
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) noexcept;
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) noexcept;
HGDIOBJ WINAPI GetStockObject(int i) noexcept;
// Files. Opening never blocks, whatever the path names; the type of what was opened is
// GetFileType's to tell. CREATE_NEW fails where anything of that name stands, a link
// included, and never follows one.
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) noexcept;
DWORD WINAPI GetFileType(HANDLE hFile) noexcept;
// At the end of a file this succeeds with a count of zero, so a read loop must check the count as
// well as the result.
BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                     LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped) noexcept;
BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) noexcept;
BOOL WINAPI CloseHandle(HANDLE hObject) noexcept;
BOOL WINAPI DeleteFileA(LPCSTR lpFileName) noexcept;
BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) noexcept;

int WINAPI GetSystemMetrics(int nIndex) noexcept;
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) noexcept;
// Read this straight after the failing call, before another call can replace the value.
DWORD WINAPI GetLastError() noexcept;
void WINAPI SetLastError(DWORD dwErrCode) noexcept;
void WINAPI Sleep(DWORD dwMilliseconds) noexcept;

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) noexcept;
INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate,
                                       HWND hWndParent, DLGPROC lpDialogFunc,
                                       LPARAM dwInitParam) noexcept;
// nResult becomes the return value of the DialogBox call that is running the dialog.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) noexcept;
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) noexcept;
LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                   LPARAM lParam) noexcept;
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) noexcept;
BOOL WINAPI IsWindowEnabled(HWND hWnd) noexcept;
BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) noexcept;
UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) noexcept;
// Checks one button and clears the others in the inclusive id range, so the ids of a group must be
// consecutive.
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton,
                             int nIDCheckButton) noexcept;
}

#define CreateWindowA(lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, hMenu, \
                      hInstance, lpParam)                                                           \
    CreateWindowExA(0L, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,      \
                    hMenu, hInstance, lpParam)

// The program's entry, called by the platform's main().
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);
