// The DirectInput object, the keyboard and mouse devices and their acquire/lost state machine.
#include "platform/core/core_input_devices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/core_unsupported.h"

namespace platform_core {
namespace {

// Implements the DirectInput object and its keyboard and mouse devices. A program creates a
// device, sets its data format, optionally its cooperative level, acquires it and then reads
// snapshots; a foreground change can end the acquisition until the next Acquire. The state of the
// devices and the list of live ones share one mutex, while key and mouse data come from keysHeld
// and mouseTotals, which lock separately. Calls on inputBackend() are made with the devices' mutex
// released.
constexpr HRESULT kNoEffect = S_FALSE;  // DI_NOEFFECT
const GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Every device's state, and the list the foreground's moves go through.
std::mutex& devicesMutex() {
    // Allocated once and never deleted, so a device destroyed late in the program's exit can still
    // lock it.
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::vector<InputDevice*>& devices() {
    static auto* list = new std::vector<InputDevice*>;
    return *list;
}

constexpr const char* kInput = "IDirectInput8";
constexpr const char* kDevice = "IDirectInputDevice8";

// A device's motion since `seen`, as the 32-bit counter of a DIMOUSESTATE axis reports it.
LONG sinceLastRead(std::uint64_t now, std::uint64_t seen) {
    // The unsigned subtraction wraps and the low 32 bits are read as signed: now 5 and seen 8 give
    // -3, and a sum that wrapped between two reads still gives the right step.
    return static_cast<LONG>(static_cast<std::uint32_t>(now - seen));
}

}  // namespace

// The header's extern declaration gives this constant external linkage, so the template argument
// in InputDevice's base class names the same object in every file.
const GUID kIidDirectInputDevice8A = {0x54D41080, 0xDC15, 0x4833, {0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81, 0x79}};

HRESULT answerQuery(IUnknown* self, const GUID& own, REFIID iid, void** object) noexcept {
    if (!object) return E_POINTER;
    if (iid != own && iid != kIidUnknown) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The caller gets a reference of its own and must release it; both accepted identifiers yield
    // the same pointer.
    self->AddRef();
    *object = self;
    return S_OK;
}

HRESULT reportUnserved(const char* interfaceName, const char* method) noexcept {
    char name[128];
    // Longer text is cut to 127 characters and stays terminated.
    std::snprintf(name, sizeof name, "%s::%s", interfaceName, method);
    reportUnsupported(name);
    return DIERR_UNSUPPORTED;
}

// ---- DirectInput ----------------------------------------------------------------------------

InputDevice* DirectInput::newDevice(bool keyboard) { return new InputDevice(*this, keyboard); }

HRESULT DirectInput::CreateDevice(REFGUID guid, IDirectInputDevice8A** device, LPUNKNOWN outer) {
    if (!device) return DIERR_INVALIDPARAM;
    *device = nullptr;
    if (outer) return DIERR_NOAGGREGATION;
    if (guid != GUID_SysKeyboard && guid != GUID_SysMouse) return DIERR_DEVICENOTREG;
    // A new object starts with a count of one, and that reference becomes the caller's. If
    // creation throws, *device is still null.
    try {
        *device = newDevice(guid == GUID_SysKeyboard);
        return DI_OK;
    } catch (...) {
        return DIERR_OUTOFMEMORY;
    }
}

HRESULT DirectInput::GetDeviceStatus(REFGUID guid) {
    return guid == GUID_SysKeyboard || guid == GUID_SysMouse ? DI_OK : DIERR_DEVICENOTREG;
}

HRESULT DirectInput::EnumDevices(DWORD, LPDIENUMDEVICESCALLBACKA, LPVOID, DWORD) { return unserved(kInput, "EnumDevices"); }
HRESULT DirectInput::RunControlPanel(HWND, DWORD) { return unserved(kInput, "RunControlPanel"); }
HRESULT DirectInput::Initialize(HINSTANCE, DWORD) { return unserved(kInput, "Initialize"); }
HRESULT DirectInput::FindDevice(REFGUID, LPCSTR, GUID*) { return unserved(kInput, "FindDevice"); }
HRESULT DirectInput::EnumDevicesBySemantics(LPCSTR, DIACTIONFORMATA*, LPDIENUMDEVICESBYSEMANTICSCBA, LPVOID, DWORD) {
    return unserved(kInput, "EnumDevicesBySemantics");
}
HRESULT DirectInput::ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK, DICONFIGUREDEVICESPARAMSA*, DWORD, LPVOID) {
    return unserved(kInput, "ConfigureDevices");
}

// ---- Devices --------------------------------------------------------------------------------

InputDevice::InputDevice(DirectInput& parent, bool keyboard) : parent_(parent), keyboard_(keyboard) {
    const std::lock_guard lock(devicesMutex());
    // Registering comes before holding the parent: if push_back throws, the parent's count has not
    // been touched.
    devices().push_back(this);
    parent_.hold();
}

InputDevice::~InputDevice() {
    bool release = false;
    {
        const std::lock_guard lock(devicesMutex());
        // Decided under the lock, while acquired_ and level_ cannot change. Once the device is off
        // the list, a foreground change can no longer reach it.
        release = acquired_ && holdsPointer();
        std::erase(devices(), this);
    }
    if (release) inputBackend().captureMouse(false);
    // This comes last because the parent deletes itself here when the device held the final
    // reference.
    parent_.letGo();
}

HRESULT InputDevice::SetDataFormat(LPCDIDATAFORMAT format) {
    const std::lock_guard lock(devicesMutex());
    if (acquired_) return DIERR_ACQUIRED;
    if (!format) return DIERR_INVALIDPARAM;
    // The address is compared, not the contents, so a copy with identical fields is refused.
    if (format != (keyboard_ ? &c_dfDIKeyboard : &c_dfDIMouse))
        return reportUnserved(kDevice, keyboard_ ? "SetDataFormat of another format than c_dfDIKeyboard"
                                                 : "SetDataFormat of another format than c_dfDIMouse");
    format_ = format;
    return DI_OK;
}

HRESULT InputDevice::SetCooperativeLevel(HWND window, DWORD flags) {
    const bool exclusive = flags & DISCL_EXCLUSIVE, foreground = flags & DISCL_FOREGROUND;
    // Exactly one flag of each pair must be set. With both set the test compares true with true,
    // with neither false with false, and either way the call fails.
    if (exclusive == bool(flags & DISCL_NONEXCLUSIVE) || foreground == bool(flags & DISCL_BACKGROUND))
        return DIERR_INVALIDPARAM;
    // The system keyboard and mouse are never had exclusively by a program in the background.
    if (exclusive && !foreground) return DIERR_UNSUPPORTED;
    const HWND top = window ? inputBackend().topLevelWindow(window) : nullptr;
    if (window && !top) return E_HANDLE;
    // A child window fails here because its top-level window is another one. A nonexclusive
    // background device accepts a child or no window at all.
    if ((exclusive || foreground) && (!window || top != window)) return E_HANDLE;
    const std::lock_guard lock(devicesMutex());
    // The level cannot change while acquired, so holdsPointer gives the same answer when the
    // pointer is captured and when it is released.
    if (acquired_) return DIERR_ACQUIRED;
    topLevel_ = top;
    level_ = flags;
    return DI_OK;
}

HRESULT InputDevice::Acquire() {
    HWND top = nullptr;
    DWORD level = 0;
    {
        const std::lock_guard lock(devicesMutex());
        if (!format_) return DIERR_INVALIDPARAM;
        if (acquired_) return kNoEffect;
        top = topLevel_;
        level = level_;
    }
    // The backend is asked outside the lock: its window system has locks of its own.
    if ((level & DISCL_FOREGROUND) && !(top && inputBackend().inForeground(top))) return DIERR_OTHERAPPHASPRIO;
    bool capture = false;
    {
        const std::lock_guard lock(devicesMutex());
        // Another thread may have acquired the device while the lock was free for the backend's
        // answer; checking again keeps the pointer from being captured twice for one device.
        if (acquired_) return kNoEffect;
        acquired_ = true;
        lost_ = false;
        seen_ = mouseTotals();  // motion from before the acquisition is not reported
        capture = holdsPointer();
    }
    if (capture) inputBackend().captureMouse(true);
    return DI_OK;
}

HRESULT InputDevice::Unacquire() {
    {
        const std::lock_guard lock(devicesMutex());
        // Cleared even when the device is not acquired: after a loss, Unacquire changes the answer
        // of reads from DIERR_INPUTLOST to DIERR_NOTACQUIRED.
        lost_ = false;
        if (!acquired_) return kNoEffect;
        acquired_ = false;
        if (!holdsPointer()) return DI_OK;
    }
    inputBackend().captureMouse(false);
    return DI_OK;
}

HRESULT InputDevice::GetDeviceState(DWORD size, LPVOID data) {
    const std::lock_guard lock(devicesMutex());
    // Tested first because a lost device is also unacquired and would otherwise answer
    // DIERR_NOTACQUIRED.
    if (lost_) return DIERR_INPUTLOST;
    if (!acquired_) return DIERR_NOTACQUIRED;
    // format_ cannot be null here: Acquire refuses a device without a format, and SetDataFormat
    // never stores null.
    if (!data || size != format_->dwDataSize) return DIERR_INVALIDPARAM;
    if (keyboard_)
        readKeyboard(data);
    else
        readMouse(data);
    return DI_OK;
}

void InputDevice::readKeyboard(void* data) const noexcept {
    const std::array<BYTE, 256> keys = keysHeld();
    std::memcpy(data, keys.data(), keys.size());
}

void InputDevice::readMouse(void* data) noexcept {
    // One snapshot serves both as the end of this interval and the start of the next, so motion
    // arriving during the read is counted next time and not lost. Sums of 100, then 130, then 125
    // read as 30 and then -5.
    const MouseTotals now = mouseTotals();
    DIMOUSESTATE state{};
    state.lX = sinceLastRead(now.x, seen_.x);
    state.lY = sinceLastRead(now.y, seen_.y);
    state.lZ = sinceLastRead(now.wheel, seen_.wheel);
    for (size_t i = 0; i < now.buttons.size(); ++i) state.rgbButtons[i] = now.buttons[i] ? 0x80 : 0x00;
    seen_ = now;
    std::memcpy(data, &state, sizeof state);
}

HRESULT InputDevice::Poll() {
    const std::lock_guard lock(devicesMutex());
    if (lost_) return DIERR_INPUTLOST;
    return acquired_ ? kNoEffect : DIERR_NOTACQUIRED;  // nothing here needs polling
}

bool InputDevice::loseUnlessIn(HWND active) noexcept {
    // A null `active` matches no foreground device, since Acquire demands a window for those, so
    // they are all lost when another program comes to the front.
    if (!acquired_ || !(level_ & DISCL_FOREGROUND) || topLevel_ == active) return false;
    acquired_ = false;
    lost_ = true;
    // Losing the device leaves level_ alone, so this still tells whether the pointer was held.
    return holdsPointer();
}

void inputForegroundChanged(HWND active) noexcept {
    bool releasePointer = false;
    {
        const std::lock_guard lock(devicesMutex());
        // The |= calls loseUnlessIn for every device even after one has answered true; a
        // short-circuiting || would leave later devices acquired.
        for (InputDevice* device : devices()) releasePointer |= device->loseUnlessIn(active);
    }
    if (releasePointer) inputBackend().captureMouse(false);
}

// From here on the methods change no device state. Each passes its name to the virtual unserved,
// which a derived class can override.
HRESULT InputDevice::GetCapabilities(DIDEVCAPS*) { return unserved(kDevice, "GetCapabilities"); }
HRESULT InputDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) {
    return unserved(kDevice, "EnumObjects");
}
HRESULT InputDevice::GetProperty(REFGUID, DIPROPHEADER*) { return unserved(kDevice, "GetProperty"); }
HRESULT InputDevice::SetProperty(REFGUID, const DIPROPHEADER*) { return unserved(kDevice, "SetProperty"); }
HRESULT InputDevice::GetDeviceData(DWORD, DIDEVICEOBJECTDATA*, LPDWORD, DWORD) {
    return unserved(kDevice, "GetDeviceData");
}
HRESULT InputDevice::SetEventNotification(HANDLE) { return unserved(kDevice, "SetEventNotification"); }
HRESULT InputDevice::GetObjectInfo(DIDEVICEOBJECTINSTANCEA*, DWORD, DWORD) { return unserved(kDevice, "GetObjectInfo"); }
HRESULT InputDevice::GetDeviceInfo(DIDEVICEINSTANCEA*) { return unserved(kDevice, "GetDeviceInfo"); }
HRESULT InputDevice::RunControlPanel(HWND, DWORD) { return unserved(kDevice, "RunControlPanel"); }
HRESULT InputDevice::Initialize(HINSTANCE, DWORD, REFGUID) { return unserved(kDevice, "Initialize"); }
HRESULT InputDevice::CreateEffect(REFGUID, const DIEFFECT*, IDirectInputEffect**, LPUNKNOWN) {
    return unserved(kDevice, "CreateEffect");
}
HRESULT InputDevice::EnumEffects(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) { return unserved(kDevice, "EnumEffects"); }
HRESULT InputDevice::GetEffectInfo(DIEFFECTINFOA*, REFGUID) { return unserved(kDevice, "GetEffectInfo"); }
HRESULT InputDevice::GetForceFeedbackState(LPDWORD) { return unserved(kDevice, "GetForceFeedbackState"); }
HRESULT InputDevice::SendForceFeedbackCommand(DWORD) { return unserved(kDevice, "SendForceFeedbackCommand"); }
HRESULT InputDevice::EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID, DWORD) {
    return unserved(kDevice, "EnumCreatedEffectObjects");
}
HRESULT InputDevice::Escape(DIEFFESCAPE*) { return unserved(kDevice, "Escape"); }
HRESULT InputDevice::SendDeviceData(DWORD, const DIDEVICEOBJECTDATA*, LPDWORD, DWORD) {
    return unserved(kDevice, "SendDeviceData");
}
HRESULT InputDevice::EnumEffectsInFile(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD) {
    return unserved(kDevice, "EnumEffectsInFile");
}
HRESULT InputDevice::WriteEffectToFile(LPCSTR, DWORD, LPDIFILEEFFECT, DWORD) { return unserved(kDevice, "WriteEffectToFile"); }
HRESULT InputDevice::BuildActionMap(DIACTIONFORMATA*, LPCSTR, DWORD) { return unserved(kDevice, "BuildActionMap"); }
HRESULT InputDevice::SetActionMap(DIACTIONFORMATA*, LPCSTR, DWORD) { return unserved(kDevice, "SetActionMap"); }
HRESULT InputDevice::GetImageInfo(DIDEVICEIMAGEINFOHEADERA*) { return unserved(kDevice, "GetImageInfo"); }

}  // namespace platform_core
