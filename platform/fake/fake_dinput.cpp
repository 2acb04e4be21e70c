// DirectInput 8 on the double: the platform's one DirectInput, its calls logged and their
// results injectable, over the keyboard snapshot and mouse record the test scripted.
#include "fake_objects.h"

#include <dinput.h>

#include "platform/core/core_input.h"
#include "platform/core/core_input_devices.h"
#include "platform/core/core_windows.h"

namespace fake {
namespace {

using detail::dec;
using detail::hex;

// Written by loseInput, endInputBackground and the reset hook, and read by the backend when
// DirectInput asks who is in front.
bool& inBackground() {  // between loseInput() and regainFocus()
    static bool background = false;
    return background;
}

// Serves both device GUIDs and the interface id given to DirectInput8Create. Anything else is
// logged as plain "guid".
std::string guidName(REFGUID guid) {
    if (guid == GUID_SysKeyboard) return "GUID_SysKeyboard";
    if (guid == GUID_SysMouse) return "GUID_SysMouse";
    if (guid == IID_IDirectInput8A) return "IID_IDirectInput8A";
    return "guid";
}

// Compares addresses, not contents: a program's own copy of c_dfDIKeyboard is logged as "format".
std::string formatName(LPCDIDATAFORMAT format) {
    if (!format) return "null";
    if (format == &c_dfDIKeyboard) return "c_dfDIKeyboard";
    if (format == &c_dfDIMouse) return "c_dfDIMouse";
    return "format";
}

// The work of a call that was logged and given `injected`: a failure set by the test stands
// for the call, which then does nothing; else the call does its work and its own failure or
// S_FALSE wins over the injected success.
template <class Work>
HRESULT served(HRESULT injected, Work work) {
    // Callers pass the result of log as the first argument, so the call is in the log before any
    // work is done, and a failing work function is logged too.
    if (FAILED(injected)) return injected;
    const HRESULT own = work();
    // With an injected S_FALSE and work that returns S_OK the caller gets S_FALSE; with an
    // injected S_OK and work that fails it gets that failure.
    return own == S_OK ? injected : own;
}

// A logging layer over the core's device: each method logs its arguments, then runs the base
// version through served. The qualified InputDevice:: calls matter, since an unqualified call
// would dispatch back to the override and recurse without end.
class FakeInputDevice final : public detail::FakeObject<platform_core::InputDevice> {
public:
    FakeInputDevice(platform_core::DirectInput& parent, bool keyboard) : FakeObject("didev", parent, keyboard) {}

    // References the core takes for itself go through these two and stay out of the log, which
    // shows only the program's own AddRef and Release.
    ULONG hold() noexcept override { return addRefQuietly(); }
    ULONG letGo() noexcept override { return releaseQuietly(); }

    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) override {
        return served(log("SetDataFormat", {formatName(format)}), [&] { return InputDevice::SetDataFormat(format); });
    }
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override {
        return served(log("SetCooperativeLevel", {detail::hwndName(window), hex(flags)}),
                      [&] { return InputDevice::SetCooperativeLevel(window, flags); });
    }
    HRESULT STDMETHODCALLTYPE Acquire() override {
        return served(log("Acquire", {}), [&] { return InputDevice::Acquire(); });
    }
    HRESULT STDMETHODCALLTYPE Unacquire() override {
        return served(log("Unacquire", {}), [&] { return InputDevice::Unacquire(); });
    }
    // Only the size is logged; the buffer's address would vary from run to run.
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override {
        return served(log("GetDeviceState", {dec(size)}), [&] { return InputDevice::GetDeviceState(size, data); });
    }
    HRESULT STDMETHODCALLTYPE Poll() override {
        return served(log("Poll", {}), [&] { return InputDevice::Poll(); });
    }

protected:
    HRESULT unserved(const char* interfaceName, const char* method) noexcept override {
        return notImplemented(interfaceName, method);
    }
};

// Works like FakeInputDevice, one level up: the core's DirectInput does the work and this class
// logs it.
class FakeDirectInput final : public detail::FakeObject<platform_core::DirectInput> {
public:
    FakeDirectInput() : FakeObject("di") {}

    ULONG hold() noexcept override { return addRefQuietly(); }
    ULONG letGo() noexcept override { return releaseQuietly(); }

    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID guid, IDirectInputDevice8A** device, LPUNKNOWN outer) override {
        const HRESULT injected = log("CreateDevice", {guidName(guid), outer ? "outer" : "null"});
        // Cleared before the injected result is looked at, so a caller finds null and not a stale
        // pointer even when the test makes the call fail.
        if (device) *device = nullptr;
        return served(injected, [&] { return DirectInput::CreateDevice(guid, device, outer); });
    }
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID guid) override {
        return served(log("GetDeviceStatus", {guidName(guid)}), [&] { return DirectInput::GetDeviceStatus(guid); });
    }

protected:
    // The factory the core's DirectInput uses for its devices. Returning the fake type here is
    // what gets the device's own calls logged.
    platform_core::InputDevice* newDevice(bool keyboard) override { return new FakeInputDevice(*this, keyboard); }
    HRESULT unserved(const char* interfaceName, const char* method) noexcept override {
        return notImplemented(interfaceName, method);
    }
};

// The double's window system, as DirectInput asks it: the core's windows, the program in front
// unless a test sent it to the background; it has no pointer to hold.
class FakeInputBackend final : public platform_core::InputBackend {
public:
    HWND topLevelWindow(HWND window) noexcept override { return platform_core::topLevelWindow(window); }
    // The window is ignored: the whole program is either in front or in the background.
    bool inForeground(HWND) noexcept override { return !inBackground(); }
    void captureMouse(bool) noexcept override {}
};

// A plain function, so that DirectInput8Create can hand it to the core, which decides whether an
// object is made at all.
platform_core::DirectInput* newFakeDirectInput() { return new FakeDirectInput; }

// Keys held down and a lost foreground would otherwise carry over into the next test.
const bool kRegistered = detail::onReset([] {
    platform_core::allKeysUp();
    inBackground() = false;
});

}  // namespace

namespace detail {
// Gives other files a way to the flag, which is local to this one.
void endInputBackground() { inBackground() = false; }
}  // namespace detail

void setKey(int scanCode, bool down) {
    // The range check comes before the cast, which would wrap: scan code 300 would become 44 and
    // press an unrelated key.
    if (scanCode >= 0 && scanCode < 256) platform_core::keyChanged(static_cast<BYTE>(scanCode), down);
}

void releaseAllKeys() { platform_core::allKeysUp(); }

// Reports a relative movement and the state of button 0 together. Each call sets the button, so
// passing false releases it; the other buttons are left alone.
void setMouse(LONG dx, LONG dy, bool leftButton) {
    platform_core::mouseMoved(dx, dy);
    platform_core::buttonChanged(0, leftButton);
}

void loseInput() {
    // The flag changes before the core is told, so a backend query made during the notification
    // already gets the background answer. The null window says that none of the program's windows
    // is in front.
    inBackground() = true;
    platform_core::inputForegroundChanged(nullptr);
}

}  // namespace fake

// The core declares this function and the double defines it, which is how the core's input code
// comes to ask the fake window system. There is one backend for the whole process.
platform_core::InputBackend& platform_core::inputBackend() noexcept {
    static fake::FakeInputBackend backend;
    return backend;
}

HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                                  LPUNKNOWN punkOuter) noexcept {
    using namespace fake::detail;
    const HRESULT injected = call("DirectInput8Create", {handleName(hinst), hex(dwVersion), fake::guidName(riidltf),
                                                         punkOuter ? "outer" : "null"});
    // As in CreateDevice, the out pointer is cleared even when an injected failure keeps the core
    // from being called.
    if (ppvOut) *ppvOut = nullptr;
    return fake::served(injected, [&] {
        return platform_core::createDirectInput(hinst, dwVersion, riidltf, ppvOut, punkOuter, fake::newFakeDirectInput);
    });
}
