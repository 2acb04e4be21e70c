// DirectInput 8 on the double: the keyboard snapshot and mouse record the test scripted.
#include "fake_objects.h"

#include <dinput.h>

#include <algorithm>
#include <cstring>

// Serves the program a DirectInput 8 keyboard and mouse whose state the test sets. setKey,
// setMouse and loseInput write one shared Input; DirectInput8Create gives out the interface
// object, its CreateDevice makes the devices, and GetDeviceState copies the shared state to the
// caller. A device needs a data format before Acquire and must be acquired before it can be read.
// The served calls log first and return an injected failure before any device state changes. Live
// devices list themselves so that a focus change can reach them.
const GUID IID_IDirectInput8A = {0xBF798031, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Only their identity matters to the double: the state size follows from the device.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 256, 0, nullptr};
// Both formats are recognised by address, not content, so a copy of either structure is refused by
// SetDataFormat.
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, sizeof(DIMOUSESTATE), 0, nullptr};

namespace fake {
namespace {

using detail::dec;
using detail::hex;

// One instance feeds every device. keys is indexed by scan code and holds 0x80 for down and 0 for
// up; dx and dy are movement not yet read, while leftButton is a lasting state.
struct Input {
    std::array<BYTE, 256> keys{};
    LONG dx = 0;
    LONG dy = 0;
    bool leftButton = false;
    bool background = false;  // between loseInput() and regainFocus()
};

Input& input() {
    static Input instance;
    return instance;
}

std::string guidName(REFGUID guid) {
    if (guid == GUID_SysKeyboard) return "GUID_SysKeyboard";
    if (guid == GUID_SysMouse) return "GUID_SysMouse";
    if (guid == IID_IDirectInput8A) return "IID_IDirectInput8A";
    return "guid";
}

std::string formatName(LPCDIDATAFORMAT format) {
    if (!format) return "null";
    if (format == &c_dfDIKeyboard) return "c_dfDIKeyboard";
    if (format == &c_dfDIMouse) return "c_dfDIMouse";
    return "format";
}

class FakeInputDevice;
// Holds plain pointers without owning them: the constructor adds a device and the destructor
// removes it, so no entry outlives its object.
std::vector<FakeInputDevice*>& inputDevices() {
    static std::vector<FakeInputDevice*> instance;
    return instance;
}

class FakeInputDevice final : public detail::FakeObject<IDirectInputDevice8A> {
public:
    explicit FakeInputDevice(bool keyboard) : FakeObject("didev"), keyboard_(keyboard) {
        inputDevices().push_back(this);
    }
    // Erases by value, so a device released after a reset has emptied the list finds nothing to
    // remove and does no harm.
    ~FakeInputDevice() override { std::erase(inputDevices(), this); }

    // The window left the foreground: an acquired foreground device is lost.
    void loseFocus() {
        // Devices with background access keep their acquisition, and so does one whose cooperative
        // level was never set, as its flags_ are 0. lostPending_ is set only for a device that
        // really was acquired.
        if (acquired_ && (flags_ & DISCL_FOREGROUND)) {
            acquired_ = false;
            lostPending_ = true;
        }
    }

    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT lpdf) override {
        const HRESULT result = log("SetDataFormat", {formatName(lpdf)});
        if (FAILED(result)) return result;
        // The format decides the layout GetDeviceState writes, so it is fixed while the device is
        // acquired.
        if (acquired_) return DIERR_ACQUIRED;
        if (lpdf != &c_dfDIKeyboard && lpdf != &c_dfDIMouse) return DIERR_INVALIDPARAM;
        format_ = lpdf;
        return result;
    }

    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD dwFlags) override {
        const HRESULT result = log("SetCooperativeLevel", {detail::hwndName(hwnd), hex(dwFlags)});
        if (FAILED(result)) return result;
        // Exactly one flag of each pair must be given. Flags 6 (nonexclusive 2, foreground 4)
        // split into 2 and 4 and pass; flags 7 give a sharing value of 3, which equals neither
        // choice and is refused, as is 0.
        const DWORD sharing = dwFlags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
        const DWORD focus = dwFlags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
        if ((sharing != DISCL_EXCLUSIVE && sharing != DISCL_NONEXCLUSIVE) ||
            (focus != DISCL_FOREGROUND && focus != DISCL_BACKGROUND))
            return DIERR_INVALIDPARAM;
        // Applies to the keyboard alone; a mouse may be exclusive in the background.
        if (keyboard_ && sharing == DISCL_EXCLUSIVE && focus == DISCL_BACKGROUND)
            return DIERR_UNSUPPORTED;
        if (!detail::findWindow(hwnd)) return E_HANDLE;
        // Stored only after all checks, so a refused call leaves the earlier level in force. Bits
        // outside the two pairs are kept without being checked.
        flags_ = dwFlags;
        return result;
    }

    HRESULT STDMETHODCALLTYPE Acquire() override {
        const HRESULT result = log("Acquire", {});
        if (FAILED(result)) return result;
        // GetDeviceState relies on this: an acquired device always has a format.
        if (!format_) return DIERR_INVALIDPARAM;
        // Acquisitions are not counted, so a single Unacquire undoes any number of Acquire calls.
        if (acquired_) return S_FALSE;
        // Until the background state ends, a foreground device cannot come back. Returning here
        // leaves lostPending_ alone, so reads go on reporting DIERR_INPUTLOST between attempts.
        if ((flags_ & DISCL_FOREGROUND) && input().background) return DIERR_OTHERAPPHASPRIO;
        acquired_ = true;
        lostPending_ = false;
        return result;
    }

    HRESULT STDMETHODCALLTYPE Unacquire() override {
        const HRESULT result = log("Unacquire", {});
        if (FAILED(result)) return result;
        // Cleared before the acquired_ test, so that giving up a device already lost also counts:
        // later reads then say DIERR_NOTACQUIRED instead of DIERR_INPUTLOST.
        lostPending_ = false;
        if (!acquired_) return S_FALSE;  // DI_NOEFFECT
        acquired_ = false;
        return result;
    }

    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD cbData, LPVOID lpvData) override {
        const HRESULT result = log("GetDeviceState", {dec(cbData)});
        if (FAILED(result)) return result;
        if (!acquired_) {
            // Tells a program that lost the device to a focus change apart from one that never
            // acquired it or gave it up itself.
            return lostPending_ ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
        }
        if (!lpvData) return DIERR_INVALIDPARAM;
        Input& in = input();
        // The format picks the layout, not the kind of device. SetDataFormat accepts only two
        // formats, so anything but the keyboard's is the mouse's.
        if (format_ == &c_dfDIKeyboard) {
            // The size must match exactly; a larger buffer is refused too.
            if (cbData != in.keys.size()) return DIERR_INVALIDPARAM;
            std::memcpy(lpvData, in.keys.data(), in.keys.size());
            return result;
        }
        if (cbData != sizeof(DIMOUSESTATE)) return DIERR_INVALIDPARAM;
        // After setMouse(5, -3, true) the first read gives lX 5, lY -3 and 0x80 for the first
        // button. The next gives 0 and 0 with the button still 0x80.
        DIMOUSESTATE mouse{in.dx, in.dy, 0, {static_cast<BYTE>(in.leftButton ? 0x80 : 0), 0, 0, 0}};
        std::memcpy(lpvData, &mouse, sizeof mouse);
        // Movement is relative and is used up by the read. As the record is shared, a second mouse
        // device would not see it again.
        in.dx = 0;
        in.dy = 0;
        return result;
    }

    // From here to Escape and beyond, the methods the double does not serve go through no(), which
    // names the interface for the report; they touch neither the device nor the shared input.
    HRESULT STDMETHODCALLTYPE GetCapabilities(DIDEVCAPS*) override { return no("GetCapabilities"); }
    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) override {
        return no("EnumObjects");
    }
    HRESULT STDMETHODCALLTYPE GetProperty(REFGUID, DIPROPHEADER*) override { return no("GetProperty"); }
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID, const DIPROPHEADER*) override {
        return no("SetProperty");
    }
    HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD, DIDEVICEOBJECTDATA*, LPDWORD, DWORD) override {
        return no("GetDeviceData");
    }
    HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE) override {
        return no("SetEventNotification");
    }
    HRESULT STDMETHODCALLTYPE GetObjectInfo(DIDEVICEOBJECTINSTANCEA*, DWORD, DWORD) override {
        return no("GetObjectInfo");
    }
    HRESULT STDMETHODCALLTYPE GetDeviceInfo(DIDEVICEINSTANCEA*) override { return no("GetDeviceInfo"); }
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) override { return no("RunControlPanel"); }
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD, REFGUID) override {
        return no("Initialize");
    }
    HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID, const DIEFFECT*, IDirectInputEffect**,
                                           LPUNKNOWN) override {
        return no("CreateEffect");
    }
    HRESULT STDMETHODCALLTYPE EnumEffects(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) override {
        return no("EnumEffects");
    }
    HRESULT STDMETHODCALLTYPE GetEffectInfo(DIEFFECTINFOA*, REFGUID) override {
        return no("GetEffectInfo");
    }
    HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD) override {
        return no("GetForceFeedbackState");
    }
    HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD) override {
        return no("SendForceFeedbackCommand");
    }
    HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID,
                                                       DWORD) override {
        return no("EnumCreatedEffectObjects");
    }
    HRESULT STDMETHODCALLTYPE Escape(DIEFFESCAPE*) override { return no("Escape"); }
    HRESULT STDMETHODCALLTYPE Poll() override { return no("Poll"); }
    HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD, const DIDEVICEOBJECTDATA*, LPDWORD, DWORD) override {
        return no("SendDeviceData");
    }
    HRESULT STDMETHODCALLTYPE EnumEffectsInFile(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID,
                                                DWORD) override {
        return no("EnumEffectsInFile");
    }
    HRESULT STDMETHODCALLTYPE WriteEffectToFile(LPCSTR, DWORD, const void*, DWORD) override {
        return no("WriteEffectToFile");
    }
    HRESULT STDMETHODCALLTYPE BuildActionMap(DIACTIONFORMATA*, LPCSTR, DWORD) override {
        return no("BuildActionMap");
    }
    HRESULT STDMETHODCALLTYPE SetActionMap(DIACTIONFORMATA*, LPCSTR, DWORD) override {
        return no("SetActionMap");
    }
    HRESULT STDMETHODCALLTYPE GetImageInfo(DIDEVICEIMAGEINFOHEADERA*) override {
        return no("GetImageInfo");
    }

private:
    HRESULT no(const char* method) { return notImplemented("IDirectInputDevice8A", method); }

    // Used only by the cooperative level check.
    bool keyboard_;
    // Null until SetDataFormat succeeds, then the address of one of the two global formats, so
    // there is nothing to free.
    LPCDIDATAFORMAT format_ = nullptr;
    // 0 until a cooperative level is set; with neither focus flag present, focus changes do not
    // affect the device.
    DWORD flags_ = 0;
    bool acquired_ = false;
    bool lostPending_ = false;  // unacquired by a focus change: reads say DIERR_INPUTLOST
};

class FakeDirectInput final : public detail::FakeObject<IDirectInput8A> {
public:
    FakeDirectInput() : FakeObject("di") {}

    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, IDirectInputDevice8A** lplpDirectInputDevice,
                                           LPUNKNOWN pUnkOuter) override {
        const HRESULT result = log("CreateDevice", {guidName(rguid), pUnkOuter ? "outer" : "null"});
        // Cleared before the injected result is looked at, so the caller finds null after any
        // failure instead of an old pointer.
        if (lplpDirectInputDevice) *lplpDirectInputDevice = nullptr;
        if (FAILED(result)) return result;
        if (!lplpDirectInputDevice) return DIERR_INVALIDPARAM;
        if (pUnkOuter) return DIERR_NOAGGREGATION;
        // GUIDs are compared by value, so unlike the data formats a copy works here.
        if (rguid != GUID_SysKeyboard && rguid != GUID_SysMouse) return DIERR_DEVICENOTREG;
        *lplpDirectInputDevice = new FakeInputDevice(rguid == GUID_SysKeyboard);
        return result;
    }
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD, LPDIENUMDEVICESCALLBACKA, LPVOID, DWORD) override {
        return no("EnumDevices");
    }
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID) override { return no("GetDeviceStatus"); }
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) override { return no("RunControlPanel"); }
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD) override { return no("Initialize"); }
    HRESULT STDMETHODCALLTYPE FindDevice(REFGUID, LPCSTR, GUID*) override { return no("FindDevice"); }
    HRESULT STDMETHODCALLTYPE EnumDevicesBySemantics(LPCSTR, DIACTIONFORMATA*,
                                                     LPDIENUMDEVICESBYSEMANTICSCBA, LPVOID,
                                                     DWORD) override {
        return no("EnumDevicesBySemantics");
    }
    HRESULT STDMETHODCALLTYPE ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK, DICONFIGUREDEVICESPARAMSA*,
                                               DWORD, LPVOID) override {
        return no("ConfigureDevices");
    }

private:
    HRESULT no(const char* method) { return notImplemented("IDirectInput8A", method); }
};

// Devices the program still holds are neither released nor unacquired. They go on reading the
// shared Input, but loseInput no longer reaches them.
const bool kRegistered = detail::onReset([] {
    input() = Input{};
    inputDevices().clear();  // the remaining devices are orphans now
});

}  // namespace

namespace detail {
// Only lifts the bar on acquiring. Lost devices stay lost until the program calls Acquire again.
void endInputBackground() { input().background = false; }
}  // namespace detail

void setKey(int scanCode, bool down) {
    // Codes outside 0 to 255 are ignored, which keeps the write inside the array. The high bit
    // marks a key as down, and it stays down until it is set up, all keys are released or the
    // double is reset.
    if (scanCode >= 0 && scanCode < 256) input().keys[scanCode] = down ? 0x80 : 0;
}

void releaseAllKeys() { input().keys.fill(0); }

// Replaces unread movement instead of adding to it: two calls with dx 3 before a read yield 3, not
// 6.
void setMouse(LONG dx, LONG dy, bool leftButton) {
    input().dx = dx;
    input().dy = dy;
    input().leftButton = leftButton;
}

// Both steps are needed: the flag stops foreground devices from being acquired from now on, and
// the loop takes away those already held.
void loseInput() {
    input().background = true;
    for (FakeInputDevice* device : inputDevices()) device->loseFocus();
}

}  // namespace fake

// Creates the object whose single reference passes to the caller. It is converted to the interface
// type before being stored, because a void pointer keeps no type and the caller will read it as
// that interface.
HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                                  LPUNKNOWN punkOuter) noexcept {
    using namespace fake::detail;
    const HRESULT result = call("DirectInput8Create", {handleName(hinst), hex(dwVersion),
                                                       fake::guidName(riidltf),
                                                       punkOuter ? "outer" : "null"});
    // Done ahead of every failure return, so a caller that tests only the pointer still sees null.
    if (ppvOut) *ppvOut = nullptr;
    if (FAILED(result)) return result;
    if (!ppvOut || !hinst) return DIERR_INVALIDPARAM;
    // Only 0x0800 passes: 0x0700 is reported as too old and 0x0900 as too new.
    if (dwVersion < 0x0800) return DIERR_OLDDIRECTINPUTVERSION;
    if (dwVersion > 0x0800) return DIERR_BETADIRECTINPUTVERSION;
    if (riidltf != IID_IDirectInput8A) return DIERR_NOINTERFACE;
    if (punkOuter) return DIERR_NOAGGREGATION;
    *ppvOut = static_cast<IDirectInput8A*>(new fake::FakeDirectInput);
    return result;
}
