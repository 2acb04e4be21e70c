// The DirectInput object and the system keyboard and mouse: every DirectInput 8 rule the
// programs meet, once, for every backend. A backend that logs calls (the recording double)
// derives from these classes and calls the base method after its own bookkeeping.
#pragma once

#include <dinput.h>

#include <array>
#include <cstdint>

#include "platform/core/core_input.h"
#include "platform/core/core_input_record.h"

namespace platform_core {

class InputDevice;
extern const GUID kIidDirectInputDevice8A;

// QueryInterface of an object of one interface (and IUnknown).
HRESULT answerQuery(IUnknown* self, const GUID& own, REFIID iid, void** object) noexcept;
// Reports "interfaceName::method" as not implemented, once, and answers DIERR_UNSUPPORTED.
HRESULT reportUnserved(const char* interfaceName, const char* method) noexcept;

// Reference counting, QueryInterface and the answer of unserved methods, for both objects. A
// backend that counts the program's references itself (the recording double) overrides these.
template <class Interface, const GUID& kIid>
class InputObject : public Interface {
public:
    InputObject() = default;
    InputObject(const InputObject&) = delete;
    InputObject& operator=(const InputObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return answerQuery(this, kIid, iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return hold(); }
    ULONG STDMETHODCALLTYPE Release() override { return letGo(); }
    // A reference the layer holds itself (each device holds its DirectInput object), kept out
    // of the program's count by a backend that keeps one.
    virtual ULONG hold() noexcept { return ++refs_; }
    virtual ULONG letGo() noexcept {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~InputObject() = default;
    // What a method the layer does not serve answers: its name on stderr once, E_NOTIMPL.
    virtual HRESULT unserved(const char* interfaceName, const char* method) noexcept {
        return reportUnserved(interfaceName, method);
    }

private:
    ULONG refs_ = 1;
};

class DirectInput : public InputObject<IDirectInput8A, IID_IDirectInput8A> {
public:
    // DIERR_INVALIDPARAM without an out-pointer, DIERR_NOAGGREGATION with an outer object,
    // DIERR_DEVICENOTREG for a device other than GUID_SysKeyboard or GUID_SysMouse.
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID guid, IDirectInputDevice8A** device, LPUNKNOWN outer) override;
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID guid) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD, LPDIENUMDEVICESCALLBACKA, LPVOID, DWORD) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) override;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD) override;
    HRESULT STDMETHODCALLTYPE FindDevice(REFGUID, LPCSTR, GUID*) override;
    HRESULT STDMETHODCALLTYPE EnumDevicesBySemantics(LPCSTR, DIACTIONFORMATA*, LPDIENUMDEVICESBYSEMANTICSCBA,
                                                     LPVOID, DWORD) override;
    HRESULT STDMETHODCALLTYPE ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK, DICONFIGUREDEVICESPARAMSA*, DWORD,
                                               LPVOID) override;

protected:
    // The device CreateDevice hands out.
    virtual InputDevice* newDevice(bool keyboard);
};

// The system keyboard or mouse. Until SetDataFormat it cannot be acquired; acquired, it reads
// the whole device: the keyboard as 256 bytes by scan code (0x80 while down), the mouse as a
// DIMOUSESTATE of the motion since the last read (or the acquisition) and the buttons held.
class InputDevice : public InputObject<IDirectInputDevice8A, kIidDirectInputDevice8A> {
public:
    // Holds `parent` until the device goes.
    InputDevice(DirectInput& parent, bool keyboard);

    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Acquire() override;
    HRESULT STDMETHODCALLTYPE Unacquire() override;
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override;
    HRESULT STDMETHODCALLTYPE Poll() override;

    HRESULT STDMETHODCALLTYPE GetCapabilities(DIDEVCAPS*) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) override;
    HRESULT STDMETHODCALLTYPE GetProperty(REFGUID, DIPROPHEADER*) override;
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID, const DIPROPHEADER*) override;
    HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD, DIDEVICEOBJECTDATA*, LPDWORD, DWORD) override;
    HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE) override;
    HRESULT STDMETHODCALLTYPE GetObjectInfo(DIDEVICEOBJECTINSTANCEA*, DWORD, DWORD) override;
    HRESULT STDMETHODCALLTYPE GetDeviceInfo(DIDEVICEINSTANCEA*) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) override;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD, REFGUID) override;
    HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID, const DIEFFECT*, IDirectInputEffect**, LPUNKNOWN) override;
    HRESULT STDMETHODCALLTYPE EnumEffects(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) override;
    HRESULT STDMETHODCALLTYPE GetEffectInfo(DIEFFECTINFOA*, REFGUID) override;
    HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD) override;
    HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD) override;
    HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID, DWORD) override;
    HRESULT STDMETHODCALLTYPE Escape(DIEFFESCAPE*) override;
    HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD, const DIDEVICEOBJECTDATA*, LPDWORD, DWORD) override;
    HRESULT STDMETHODCALLTYPE EnumEffectsInFile(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD) override;
    HRESULT STDMETHODCALLTYPE WriteEffectToFile(LPCSTR, DWORD, LPDIFILEEFFECT, DWORD) override;
    HRESULT STDMETHODCALLTYPE BuildActionMap(DIACTIONFORMATA*, LPCSTR, DWORD) override;
    HRESULT STDMETHODCALLTYPE SetActionMap(DIACTIONFORMATA*, LPCSTR, DWORD) override;
    HRESULT STDMETHODCALLTYPE GetImageInfo(DIDEVICEIMAGEINFOHEADERA*) override;

    bool keyboard() const noexcept { return keyboard_; }

protected:
    ~InputDevice() override;

private:
    friend void inputForegroundChanged(HWND active) noexcept;
    // Under the devices' lock: the foreground moved to `active`; true when this device was an
    // exclusive mouse holding the pointer.
    bool loseUnlessIn(HWND active) noexcept;
    bool holdsPointer() const noexcept { return !keyboard_ && (level_ & DISCL_EXCLUSIVE); }
    void readKeyboard(void* data) const noexcept;
    void readMouse(void* data) noexcept;

    DirectInput& parent_;
    const bool keyboard_;
    const DIDATAFORMAT* format_ = nullptr;
    HWND topLevel_ = nullptr;  // the top-level window of SetCooperativeLevel's window
    DWORD level_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool acquired_ = false;
    bool lost_ = false;  // unacquired by the foreground moving: reads say DIERR_INPUTLOST
    MouseTotals seen_;   // the mouse's sums at its last read
};

}  // namespace platform_core
