// The COM object base of the double and what its Direct3D files share: state names, formats,
// the device state and resource factories.
#pragma once

#include "fake_internal.h"

#include <utility>

namespace fake::detail {

// A COM object of the double: reference counted, named per kind ("vb3"), listed by
// liveObjects() until its last Release. IUnknown's own calls are logged with the handle
// ("dev1.Release()"), for every kind of object.
template <class Interface>
class FakeObject : public Interface, public ObjectLife {
public:
    // `args` go to the interface's class, for an object that extends one of the platform's own
    // (the DirectInput objects of platform/core).
    template <class... Args>
    explicit FakeObject(const char* kind, Args&&... args)
        : Interface(std::forward<Args>(args)...), ObjectLife(kind, static_cast<const IUnknown*>(this)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        if (!orphaned()) call(handle(), "QueryInterface", {});
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        if (!orphaned()) call(handle(), "AddRef", {});
        return addRefQuietly();
    }
    ULONG STDMETHODCALLTYPE Release() override {
        if (!orphaned()) call(handle(), "Release", {});
        return releaseQuietly();
    }

protected:
    // Logs "handle.name(args)" and returns the injected result; an orphan logs nothing.
    HRESULT log(const char* name, std::initializer_list<std::string> args) {
        return orphaned() ? S_OK : call(handle(), name, args);
    }
    HRESULT notImplemented(const char* interfaceName, const char* method) {
        if (orphaned()) return E_NOTIMPL;
        return unsupported(concat({handle(), ".", method}), concat({interfaceName, "::", method}));
    }
};

// What a Get method does with an object it hands out: the caller now holds a counted
// reference (counted quietly: the program did not call AddRef).
template <class Object>
HRESULT handOut(Object* object, Object** out) {
    if (!out) return D3DERR_INVALIDCALL;
    if (ObjectLife* life = findObject(object)) life->addRefQuietly();
    *out = object;
    return D3D_OK;
}

// ---- Names of the log ---------------------------------------------------------------------
std::string renderStateName(DWORD state);
std::string renderStateValue(DWORD state, DWORD value);
std::string textureStageStateName(DWORD type);
std::string textureStageStateValue(DWORD type, DWORD value);
std::string transformName(DWORD state);
std::string primitiveName(DWORD type);

// ---- Direct3D shared state ------------------------------------------------------------
// Bytes per texel of a format the double can store, 0 for any other.
UINT bytesPerPixel(D3DFORMAT format);

// The state of the device created last (fake::deviceState() returns it).
DeviceState& currentDeviceState();
// Live resources in D3DPOOL_DEFAULT, which make Reset fail.
int& defaultPoolResources();

// Resources, made as the device's Create calls make them but without logging (the device's
// Create methods log first and then call these; the D3DX double uses them directly).
HRESULT newVertexBuffer(IDirect3DDevice8* device, UINT length, DWORD usage, DWORD fvf,
                        D3DPOOL pool, IDirect3DVertexBuffer8** buffer);
HRESULT newIndexBuffer(IDirect3DDevice8* device, UINT length, DWORD usage, D3DFORMAT format,
                       D3DPOOL pool, IDirect3DIndexBuffer8** buffer);
// A texture is checked against the caps of the adapter it is made on.
HRESULT newTexture(IDirect3DDevice8* device, const D3DCAPS8& caps, UINT width, UINT height, UINT levels,
                   DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture);
HRESULT newImageSurface(IDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format,
                        IDirect3DSurface8** surface);
// Fills an image surface of the double with zero bytes (a blank front buffer); fails for an
// object that is not an image surface of the double, or one of another size or format.
HRESULT blankImageSurface(IDirect3DSurface8* surface, UINT width, UINT height, D3DFORMAT format);

// The adapters fake::setAdapters described.
const std::vector<Adapter>& adapters();
// Checks presentation parameters against an adapter as CreateDevice and Reset do, and writes
// back what the platform fills in (a back-buffer count of 0 becomes 1; a windowed device takes
// the size of `window` and the desktop's format when it leaves them out).
HRESULT checkPresentParameters(UINT adapter, HWND window, D3DPRESENT_PARAMETERS* parameters);
// The device, in its operational state with every state at its default.
IDirect3DDevice8* newDevice(IDirect3D8* direct3d, UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                            DWORD behaviorFlags, const D3DPRESENT_PARAMETERS& parameters);

}  // namespace fake::detail
