// DirectInput 8: the system keyboard and mouse as whole-device snapshots, acquired for a
// window and lost with its foreground.
#include <SDL.h>
#include <dinput.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/sdl/sdl_errors.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/sdl_mouse.h"

// Answers the DirectInput 8 API from snapshots that SDL events build up. DirectInput8Create hands
// out a factory object, whose CreateDevice makes a keyboard or mouse device. The device then needs
// SetDataFormat, usually SetCooperativeLevel, and Acquire before GetDeviceState returns anything.
// The SDL event watch feeds the shared key and mouse snapshots, and a device copies from them when
// it is read. Every device also sits in a list guarded by one mutex, through which a change of the
// active window takes foreground devices away from their holders until they acquire again.
const GUID IID_IDirectInput8A = {0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
// The two system device GUIDs are the ones CreateDevice accepts; they decide between keyboard and
// mouse.
const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// The layer knows its two formats by address; their object lists are not needed for that.
constexpr DWORD kRelativeAxes = 0x2;
// The data size of 256 is one byte per DirectInput scan code. GetDeviceState demands exactly this
// size from the caller, which is what makes its 256-byte copy fit.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), kRelativeAxes, 256, 0, nullptr};
// DIMOUSESTATE holds three LONG axes and four button bytes, so a caller must pass 3 * 4 + 4 = 16
// bytes.
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), kRelativeAxes,
                                  sizeof(DIMOUSESTATE), 0, nullptr};

namespace platform_sdl {
namespace {

constexpr HRESULT kDiNoEffect = S_FALSE;  // DI_NOEFFECT
const GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kIidDirectInputDevice8A = {0x54D41080, 0xDC15, 0x4833, {0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81, 0x79}};

// Declared ahead because the device list below needs the name before the class is defined.
class SdlInputDevice;

// Reference counting and QueryInterface for an object of one interface (and IUnknown).
template <typename Interface, const GUID& kIid>
class SdlComObject : public Interface {
public:
    // Grants the object's own interface or IUnknown and takes a reference for the caller. One
    // pointer serves both, since the object has a single interface chain. On any other id the
    // output is nulled, so a caller never keeps a stale pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObj) noexcept override {
        if (!ppvObj) return E_POINTER;
        if (riid != kIid && riid != kIidUnknown) {
            *ppvObj = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *ppvObj = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() noexcept override {
        // The count is kept in a local because refs_ is gone once the object has deleted itself.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    // Protected, so that outside code has to go through Release; virtual, so that the delete there
    // runs the derived destructor.
    virtual ~SdlComObject() = default;

private:
    // Starts at one: the creator's reference is the one handed to the caller, which is why the
    // create functions do not call AddRef.
    ULONG refs_ = 1;
};

// The mutex and the list are allocated once and never destroyed, so a device released during
// static destruction at exit can still lock and unregister. The mutex is not recursive: code
// holding it must not call a method that locks it.
std::mutex& devicesMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::vector<SdlInputDevice*>& devices() {
    static auto* list = new std::vector<SdlInputDevice*>;
    return *list;
}

// The factory holds no state of its own besides the reference count; each device keeps it alive
// through a counted reference.
class SdlDirectInput final : public SdlComObject<IDirectInput8A, IID_IDirectInput8A> {
public:
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, IDirectInputDevice8A** device,
                                           LPUNKNOWN outer) noexcept override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD, LPDIENUMDEVICESCALLBACKA, LPVOID, DWORD) noexcept override {
        return unsupported("IDirectInput8::EnumDevices", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID rguid) noexcept override {
        return rguid == GUID_SysKeyboard || rguid == GUID_SysMouse ? DI_OK : DIERR_DEVICENOTREG;
    }
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) noexcept override {
        return unsupported("IDirectInput8::RunControlPanel", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD) noexcept override {
        return unsupported("IDirectInput8::Initialize", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE FindDevice(REFGUID, LPCSTR, GUID*) noexcept override {
        return unsupported("IDirectInput8::FindDevice", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE EnumDevicesBySemantics(LPCSTR, DIACTIONFORMATA*, LPDIENUMDEVICESBYSEMANTICSCBA,
                                                     LPVOID, DWORD) noexcept override {
        return unsupported("IDirectInput8::EnumDevicesBySemantics", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK, DICONFIGUREDEVICESPARAMSA*, DWORD,
                                               LPVOID) noexcept override {
        return unsupported("IDirectInput8::ConfigureDevices", DIERR_UNSUPPORTED);
    }

private:
    ~SdlDirectInput() override = default;
};

// A device is unacquired, acquired or lost. Acquire leads to the acquired state from either of the
// others, Unacquire ends both acquired and lost, and a foreground change turns acquired into lost.
// acquired_ and lost_ are never both true.
class SdlInputDevice final : public SdlComObject<IDirectInputDevice8A, kIidDirectInputDevice8A> {
public:
    // Holds the factory for as long as the device lives, and registers the device so that
    // inputForegroundChanged can reach it.
    SdlInputDevice(SdlDirectInput* parent, bool mouse) : parent_(parent), mouse_(mouse) {
        parent_->AddRef();
        const std::lock_guard lock(devicesMutex());
        devices().push_back(this);
    }


    HRESULT STDMETHODCALLTYPE Acquire() noexcept override {
        {
            const std::lock_guard lock(devicesMutex());
            // A format has to be set first; GetDeviceState relies on this when it reads format_
            // without a null check.
            if (!format_) return DIERR_INVALIDPARAM;
            // A repeated Acquire leaves seen_ alone, so mouse motion not yet read is still
            // reported.
            if (acquired_) return kDiNoEffect;
            // A foreground device can be acquired only while its window's top-level window is the
            // active one. A background device, which is also the default, skips this test.
            if (level_ & DISCL_FOREGROUND) {
                const HWND top = topLevelWindow(window_);
                if (!top || activeWindow() != top) return DIERR_OTHERAPPHASPRIO;
            }
            acquired_ = true;
            lost_ = false;
            seen_ = mouseTotals();  // motion from before the acquisition is not reported
        }
        // Capture is switched with the mutex released, here and in the other places that change
        // it, so that nothing it sets off can block on the same mutex.
        if (mouse_ && (level_ & DISCL_EXCLUSIVE)) setMouseCaptured(true);
        return DI_OK;
    }
    // Also the way out of the lost state: afterwards reads answer DIERR_NOTACQUIRED instead of
    // DIERR_INPUTLOST, although the call itself reports no effect.
    HRESULT STDMETHODCALLTYPE Unacquire() noexcept override {
        bool release = false;
        {
            const std::lock_guard lock(devicesMutex());
            lost_ = false;
            if (!acquired_) return kDiNoEffect;
            acquired_ = false;
            // Noted under the lock and acted on after it, since level_ may change as soon as the
            // device is unacquired and the mutex is free.
            release = mouse_ && (level_ & DISCL_EXCLUSIVE);
        }
        if (release) setMouseCaptured(false);
        return DI_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD cbData, LPVOID lpvData) noexcept override {
        const std::lock_guard lock(devicesMutex());
        if (!lpvData) return DIERR_INVALIDPARAM;
        // Tested before acquired_, because a lost device is unacquired too and would otherwise
        // never report the loss.
        if (lost_) return DIERR_INPUTLOST;
        if (!acquired_) return DIERR_NOTACQUIRED;
        if (cbData != format_->dwDataSize) return DIERR_INVALIDPARAM;
        if (!mouse_) {
            const std::array<BYTE, 256> keys = keyboardState();
            std::memcpy(lpvData, keys.data(), keys.size());
            return DI_OK;
        }
        // The mouse totals keep running, so the axes are the difference since the last read. With
        // seen_.x at 100 and a total of 112, lX is 12; a second read without motion gives 0.
        const SdlMouseTotals now = mouseTotals();
        DIMOUSESTATE state{};
        state.lX = static_cast<LONG>(now.x - seen_.x);
        state.lY = static_cast<LONG>(now.y - seen_.y);
        state.lZ = static_cast<LONG>(now.wheel - seen_.wheel);
        // A button that is down sets the high bit of its byte, the same 0x80 the keyboard uses.
        for (size_t i = 0; i < 4; ++i) state.rgbButtons[i] = now.buttons[i] ? 0x80 : 0x00;
        // Moves the baseline only on a successful read; the refusals above leave the motion to be
        // reported later.
        seen_ = now;
        std::memcpy(lpvData, &state, sizeof state);
        return DI_OK;
    }
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT lpdf) noexcept override {
        const std::lock_guard lock(devicesMutex());
        // The format is fixed while acquired, so the size checked in GetDeviceState cannot change
        // under a running reader.
        if (acquired_) return DIERR_ACQUIRED;
        if (!lpdf) return DIERR_INVALIDPARAM;
        // Compares addresses, not contents: a caller's own copy of a standard format is refused.
        // The pointer kept is therefore to one of the two globals and stays valid.
        if (lpdf != (mouse_ ? &c_dfDIMouse : &c_dfDIKeyboard))
            return unsupported("IDirectInputDevice8::SetDataFormat with another format", DIERR_UNSUPPORTED);
        format_ = lpdf;
        return DI_OK;
    }
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD dwFlags) noexcept override {
        const bool exclusive = dwFlags & DISCL_EXCLUSIVE, foreground = dwFlags & DISCL_FOREGROUND;
        // Exactly one flag of each pair must be given. EXCLUSIVE with NONEXCLUSIVE makes both
        // sides true and neither makes both false; either way they are equal and the call fails.
        if (exclusive == bool(dwFlags & DISCL_NONEXCLUSIVE) || foreground == bool(dwFlags & DISCL_BACKGROUND))
            return DIERR_INVALIDPARAM;
        if (exclusive && !foreground) return DIERR_UNSUPPORTED;
        // A null window passes only for a nonexclusive background device. Exclusive or foreground
        // use needs a window without a parent, and any window given must exist.
        if ((hwnd && !IsWindow(hwnd)) || ((exclusive || foreground) && (!hwnd || parentWindow(hwnd))))
            return E_HANDLE;
        const std::lock_guard lock(devicesMutex());
        // The window and level stay fixed while acquired, so the capture taken in Acquire is
        // matched by the same flags on release.
        if (acquired_) return DIERR_ACQUIRED;
        window_ = hwnd;
        level_ = dwFlags;
        return DI_OK;
    }
    HRESULT STDMETHODCALLTYPE Poll() noexcept override {
        const std::lock_guard lock(devicesMutex());
        if (lost_) return DIERR_INPUTLOST;
        return acquired_ ? kDiNoEffect : DIERR_NOTACQUIRED;  // nothing here needs polling
    }

    // The foreground moved to `active` (null: to another program).
    bool loseUnlessForeground(HWND active) {
        // The caller holds devicesMutex; locking it here again would deadlock. Background and
        // unacquired devices are left as they are, as is a device whose top-level window is the
        // active one.
        if (!acquired_ || !(level_ & DISCL_FOREGROUND) || topLevelWindow(window_) == active) return false;
        acquired_ = false;
        lost_ = true;
        // True tells the caller to give up the mouse capture once it has dropped the mutex.
        return mouse_ && (level_ & DISCL_EXCLUSIVE);
    }

    HRESULT STDMETHODCALLTYPE GetCapabilities(DIDEVCAPS*) noexcept override {
        return unsupported("IDirectInputDevice8::GetCapabilities", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::EnumObjects", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE GetProperty(REFGUID, DIPROPHEADER*) noexcept override {
        return unsupported("IDirectInputDevice8::GetProperty", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID, const DIPROPHEADER*) noexcept override {
        return unsupported("IDirectInputDevice8::SetProperty", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD, DIDEVICEOBJECTDATA*, LPDWORD, DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::GetDeviceData", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE) noexcept override {
        return unsupported("IDirectInputDevice8::SetEventNotification", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE GetObjectInfo(DIDEVICEOBJECTINSTANCEA*, DWORD, DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::GetObjectInfo", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE GetDeviceInfo(DIDEVICEINSTANCEA*) noexcept override {
        return unsupported("IDirectInputDevice8::GetDeviceInfo", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::RunControlPanel", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD, REFGUID) noexcept override {
        return unsupported("IDirectInputDevice8::Initialize", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID, const DIEFFECT*, IDirectInputEffect**, LPUNKNOWN) noexcept override {
        return unsupported("IDirectInputDevice8::CreateEffect", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE EnumEffects(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::EnumEffects", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE GetEffectInfo(DIEFFECTINFOA*, REFGUID) noexcept override {
        return unsupported("IDirectInputDevice8::GetEffectInfo", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD) noexcept override {
        return unsupported("IDirectInputDevice8::GetForceFeedbackState", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::SendForceFeedbackCommand", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID,
                                                       DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::EnumCreatedEffectObjects", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE Escape(DIEFFESCAPE*) noexcept override {
        return unsupported("IDirectInputDevice8::Escape", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD, const DIDEVICEOBJECTDATA*, LPDWORD, DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::SendDeviceData", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE EnumEffectsInFile(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::EnumEffectsInFile", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE WriteEffectToFile(LPCSTR, DWORD, const void*, DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::WriteEffectToFile", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE BuildActionMap(DIACTIONFORMATA*, LPCSTR, DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::BuildActionMap", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE SetActionMap(DIACTIONFORMATA*, LPCSTR, DWORD) noexcept override {
        return unsupported("IDirectInputDevice8::SetActionMap", DIERR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE GetImageInfo(DIDEVICEIMAGEINFOHEADERA*) noexcept override {
        return unsupported("IDirectInputDevice8::GetImageInfo", DIERR_UNSUPPORTED);
    }

private:
    ~SdlInputDevice() override {
        // Gives back a capture still held. It locks the mutex itself, so it has to run before the
        // block below takes it.
        Unacquire();
        {
            const std::lock_guard lock(devicesMutex());
            // Removed under the lock, so a foreground change cannot walk over a device that is
            // being destroyed.
            std::erase(devices(), this);
        }
        // Last, because this may delete the factory.
        parent_->Release();
    }

    SdlDirectInput* parent_;
    const bool mouse_;
    const DIDATAFORMAT* format_ = nullptr;
    HWND window_ = nullptr;
    // The level in force when SetCooperativeLevel is never called: no window needed, no loss on
    // focus changes, no capture.
    DWORD level_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool acquired_ = false;
    bool lost_ = false;  // unacquired by a focus change: reads say DIERR_INPUTLOST
    // The mouse totals at Acquire or at the last successful read, whichever came later.
    SdlMouseTotals seen_;
};

// The output is nulled before the remaining checks, so every failure past the first leaves a null
// pointer. The new device starts with the caller's reference.
HRESULT SdlDirectInput::CreateDevice(REFGUID rguid, IDirectInputDevice8A** device, LPUNKNOWN outer) noexcept {
    if (!device) return DIERR_INVALIDPARAM;
    *device = nullptr;
    if (outer) return DIERR_NOAGGREGATION;
    if (rguid != GUID_SysKeyboard && rguid != GUID_SysMouse) return DIERR_DEVICENOTREG;
    // The method is noexcept, so an exception from the allocation or the device list has to be
    // turned into a result here or it would end the program.
    try {
        *device = new SdlInputDevice(this, rguid == GUID_SysMouse);
        return DI_OK;
    } catch (...) {
        return DIERR_OUTOFMEMORY;
    }
}

// SDL calls a watch as an event is being queued, possibly on another thread, so the snapshots can
// change before the program takes the event from the queue. SDL ignores the return value of a
// watch.
int inputWatch(void*, SDL_Event* event) {
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        keyboardEvent(event->key);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        mouseEvent(*event);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

// Meant to run once: SDL adds another watch on each call, and every event would then be handled
// twice.
void installInputWatch() noexcept { SDL_AddEventWatch(inputWatch, nullptr); }

void inputForegroundChanged(HWND active) noexcept {
    bool releaseCapture = false;
    {
        const std::lock_guard lock(devicesMutex());
        // The compound assignment does not short-circuit, so every device is told even after one
        // has asked for the release.
        for (SdlInputDevice* device : devices()) releaseCapture |= device->loseUnlessForeground(active);
    }
    if (releaseCapture) setMouseCaptured(false);
}

}  // namespace platform_sdl

using namespace platform_sdl;

HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                                  LPUNKNOWN punkOuter) noexcept {
    if (!ppvOut) return DIERR_INVALIDPARAM;
    *ppvOut = nullptr;
    if (punkOuter) return DIERR_NOAGGREGATION;
    if (!hinst) return DIERR_INVALIDPARAM;
    // Only version 0x0800 passes: 0x0700 is refused as too old, 0x0801 as too new.
    if (dwVersion < 0x0800) return DIERR_OLDDIRECTINPUTVERSION;
    if (dwVersion > 0x0800) return DIERR_BETADIRECTINPUTVERSION;
    if (riidltf != IID_IDirectInput8A) return DIERR_NOINTERFACE;
    // The cast to the interface comes before the conversion to a void pointer, so the caller gets
    // an address it can use as IDirectInput8A.
    try {
        *ppvOut = static_cast<IDirectInput8A*>(new SdlDirectInput);
        return DI_OK;
    } catch (...) {
        return DIERR_OUTOFMEMORY;
    }
}
