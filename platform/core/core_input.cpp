// The platform's DirectInput identifiers and data formats, and DirectInput8Create's checks.
#include "platform/core/core_input.h"

#include <new>

#include "platform/core/core_input_devices.h"

// Defines the identifiers and the two data format objects the input layer compares against, and
// answers a request for the DirectInput object. The checks run in a fixed order and the first to
// fail decides the error code. The object comes from the factory passed in, so a backend can
// supply a derived class.
const GUID IID_IDirectInput8A = {0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// The layer knows its two formats by address; their object lists are not needed for that.
constexpr DWORD kRelativeAxes = 0x2;
// The 256 is also the buffer size GetDeviceState demands for a keyboard.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), kRelativeAxes, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), kRelativeAxes,
                                  sizeof(DIMOUSESTATE), 0, nullptr};

namespace platform_core {

DirectInput* newDirectInput() { return new DirectInput; }

HRESULT createDirectInput(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out, LPUNKNOWN outer,
                          DirectInputFactory make) noexcept {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DIERR_NOAGGREGATION;
    if (!instance) return DIERR_INVALIDPARAM;
    if (version < 0x0800) return DIERR_OLDDIRECTINPUTVERSION;
    if (version > 0x0800) return DIERR_BETADIRECTINPUTVERSION;
    if (iid != IID_IDirectInput8A) return DIERR_NOINTERFACE;
    // The function is noexcept, so whatever the factory throws becomes an error code here, with
    // *out still null.
    try {
        *out = static_cast<IDirectInput8A*>(make());
        return DI_OK;
    } catch (...) {
        return DIERR_OUTOFMEMORY;
    }
}

}  // namespace platform_core
