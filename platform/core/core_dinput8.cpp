// DirectInput8Create for a backend that adds nothing to the core's DirectInput.
#include <dinput.h>

#include "platform/core/core_input.h"

HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                                  LPUNKNOWN punkOuter) noexcept {
    return platform_core::createDirectInput(hinst, dwVersion, riidltf, ppvOut, punkOuter);
}
