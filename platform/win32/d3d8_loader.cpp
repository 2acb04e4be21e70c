// Direct3DCreate8 for the Windows build: found in "d3d8.dll" at run time, since the toolchain
// has no import library for it.
#include <windows.h>
#include <d3d8.h>

IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion) {
    using Create = IDirect3D8*(WINAPI*)(UINT);
    static HMODULE library = LoadLibraryA("d3d8.dll");
    if (!library) return nullptr;
    auto create = reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(library, "Direct3DCreate8")));
    return create ? create(sdkVersion) : nullptr;
}
