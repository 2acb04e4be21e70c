// Direct3D resources on the double: vertex and index buffers, textures with real mip levels
// and image surfaces, all with real memory behind Lock.
#include "fake_objects.h"

#include "platform/core/core_adapters.h"
#include "platform/core/core_resource_rules.h"

#include <algorithm>
#include <cstring>

namespace fake {
namespace {

using detail::dec;
using detail::hex;

// What Lock writes into a discarded buffer, so that a program relying on old contents shows.
constexpr BYTE kDiscardedByte = 0xCD;

// Registry by handle behind bufferContents() and textureLevels(). Buffers, textures and surfaces
// enter themselves when constructed and leave when destroyed; a buffer also leaves its last bytes
// behind, a texture or surface nothing.
struct Memory {
    // Points at the bytes_ member of a living FakeBuffer, so the buffer's destructor has to erase
    // the entry.
    std::map<std::string, const std::vector<BYTE>*> liveBuffers;
    std::map<std::string, std::vector<BYTE>> releasedBuffers;
    // Each function holds the `this` of its texture or surface and copies the levels when called,
    // so a query sees the bytes as they are then. The object must remove its entry before it dies.
    std::map<std::string, std::function<std::vector<TextureLevel>()>> images;
};

Memory& memory() {
    static Memory instance;
    return instance;
}

// Buffers kept after release are dropped here too, so a handle name used again after a reset does
// not find old contents.
const bool kRegistered = detail::onReset([] {
    memory() = Memory{};
    detail::defaultPoolResources() = 0;
});

// Prints left, top, right, bottom: "{0,0,64,32}" for the top 32 rows of a 64-wide image, or "null"
// when the caller locks the whole image.
std::string rectText(const RECT* rect) {
    if (!rect) return "null";
    return detail::concat({"{", dec(rect->left), ",", dec(rect->top), ",", dec(rect->right), ",",
                           dec(rect->bottom), "}"});
}

// What IDirect3DResource8 adds to IUnknown, shared by buffers and textures.
template <class Interface>
class FakeResource : public detail::FakeObject<Interface> {
public:
    // The device is kept as a plain pointer and no reference to it is taken here. `interfaceName`
    // is used for the "unsupported" entries of the log.
    FakeResource(const char* kind, const char* interfaceName, IDirect3DDevice8* device,
                 D3DPOOL pool, D3DRESOURCETYPE type)
        : detail::FakeObject<Interface>(kind),
          interfaceName_(interfaceName),
          device_(device),
          pool_(pool),
          type_(type) {
        if (pool_ == D3DPOOL_DEFAULT) ++detail::defaultPoolResources();
    }
    ~FakeResource() override {
        // Balances the increment of the constructor. An orphan must not count down: the reset hook
        // has set the count to zero, and the decrement would take it to -1.
        if (pool_ == D3DPOOL_DEFAULT && !this->orphaned()) --detail::defaultPoolResources();
    }

    // A null ppDevice makes handOut fail. Otherwise the logged result is returned instead of a
    // fixed D3D_OK, so that a success code given by the log reaches the caller.
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** ppDevice) override {
        const HRESULT result = this->log("GetDevice", {});
        if (FAILED(result)) return result;
        return FAILED(detail::handOut(device_, ppDevice)) ? D3DERR_INVALIDCALL : result;
    }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, const void*, DWORD, DWORD) override {
        return no("SetPrivateData");
    }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, void*, DWORD*) override {
        return no("GetPrivateData");
    }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID) override { return no("FreePrivateData"); }
    // The return type is a priority, not an HRESULT, so the E_NOTIMPL of no() is dropped and the
    // caller sees 0.
    DWORD STDMETHODCALLTYPE SetPriority(DWORD) override {
        no("SetPriority");
        return 0;
    }
    DWORD STDMETHODCALLTYPE GetPriority() override {
        no("GetPriority");
        return 0;
    }
    // A hint to upload a managed resource now; the double has nothing to upload.
    void STDMETHODCALLTYPE PreLoad() override { this->log("PreLoad", {}); }
    // The result of the log is ignored, because the return value has no room for a failure.
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override {
        this->log("GetType", {});
        return type_;
    }

protected:
    // Reports a method the double does not carry out, named both by handle and by interface, such
    // as "IDirect3DVertexBuffer8::SetPrivateData".
    HRESULT no(const char* method) { return this->notImplemented(interfaceName_, method); }
    D3DPOOL pool() const { return pool_; }

private:
    // The pointer is stored, not the text, so it has to outlive the object; the constructors here
    // are given string literals.
    const char* interfaceName_;
    IDirect3DDevice8* device_;
    D3DPOOL pool_;
    D3DRESOURCETYPE type_;
};

// Vertex and index buffers differ only in their description.
template <class Interface, class Desc>
class FakeBuffer final : public FakeResource<Interface> {
public:
    // The vector starts out zeroed, so a buffer read before its first write shows zero bytes.
    FakeBuffer(const char* kind, const char* interfaceName, IDirect3DDevice8* device, const Desc& desc)
        : FakeResource<Interface>(kind, interfaceName, device, desc.Pool, desc.Type),
          desc_(desc),
          bytes_(desc.Size) {
        // Registers the address of the member itself. It stays valid because bytes_ lives as long
        // as the object and is not replaced before the destructor.
        memory().liveBuffers[this->handle()] = &bytes_;
    }
    ~FakeBuffer() override {
        // An orphan must not touch the registry, where its handle may by now belong to a newer
        // buffer.
        if (this->orphaned()) return;
        memory().liveBuffers.erase(this->handle());
        // Moves the bytes out, so bufferContents() can still answer for this handle after the last
        // Release. A later buffer with the same handle would overwrite them.
        memory().releasedBuffers[this->handle()] = std::move(bytes_);
    }

    // Hands out a pointer straight into bytes_, so what the program writes is what
    // bufferContents() returns, even before Unlock.
    HRESULT STDMETHODCALLTYPE Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData,
                                   DWORD Flags) override {
        const HRESULT result = this->log("Lock", {dec(OffsetToLock), dec(SizeToLock), hex(Flags)});
        // Cleared ahead of the checks, so a refused or injected failure leaves the caller with
        // null and not an old pointer.
        if (ppbData) *ppbData = nullptr;
        if (FAILED(result)) return result;
        // Size 0 means "to the end": offset 40 in a 100-byte buffer gives 60. An offset past the
        // end keeps size 0 and is refused by the next check.
        const UINT size = SizeToLock == 0 && OffsetToLock <= bytes_.size()
                              ? static_cast<UINT>(bytes_.size()) - OffsetToLock
                              : SizeToLock;
        // The offset is tested first so that the subtraction cannot wrap. Adding offset and size
        // instead could: 40 + 0xFFFFFFF0 is 24 in 32 bits and would pass.
        if (!ppbData || OffsetToLock > bytes_.size() || size > bytes_.size() - OffsetToLock)
            return D3DERR_INVALIDCALL;
        // Both flags are valid for dynamic buffers only. The test comes before the fill, so a
        // refused Lock changes no byte.
        if ((Flags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) && !(desc_.Usage & D3DUSAGE_DYNAMIC))
            return D3DERR_INVALIDCALL;
        // Discard gives up the whole buffer, not just the locked range: locking 20 bytes of 100
        // overwrites all 100.
        if (Flags & D3DLOCK_DISCARD) std::fill(bytes_.begin(), bytes_.end(), kDiscardedByte);
        // A count and not a flag: a buffer may be locked again while locked, and each Lock needs
        // its own Unlock.
        ++locks_;
        *ppbData = bytes_.data() + OffsetToLock;
        return result;
    }
    HRESULT STDMETHODCALLTYPE Unlock() override {
        const HRESULT result = this->log("Unlock", {});
        if (FAILED(result)) return result;
        // More Unlocks than Locks is an error. An injected failure returns earlier and leaves the
        // count as it was, so the buffer stays locked.
        if (locks_ == 0) return D3DERR_INVALIDCALL;
        --locks_;
        return result;
    }
    // Returns the description the buffer was created with; its Size equals the number of bytes
    // stored.
    HRESULT STDMETHODCALLTYPE GetDesc(Desc* pDesc) override {
        const HRESULT result = this->log("GetDesc", {});
        if (FAILED(result)) return result;
        if (!pDesc) return D3DERR_INVALIDCALL;
        *pDesc = desc_;
        return result;
    }

private:
    Desc desc_;
    std::vector<BYTE> bytes_;
    int locks_ = 0;
};

using FakeVertexBuffer = FakeBuffer<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>;
using FakeIndexBuffer = FakeBuffer<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>;

// One level of a texture, or an image surface.
struct Image {
    UINT width;
    UINT height;
    D3DFORMAT format;
    // Bytes from one row to the next. Rows are packed without padding, so a 5-texel row of
    // D3DFMT_R8G8B8 takes 15 bytes.
    INT pitch;
    std::vector<BYTE> bytes;
    bool locked = false;

    // `bytes` is sized from `pitch`, which works because pitch is declared, and so initialized,
    // first. For 64x32 in D3DFMT_R5G6B5, pitch is 64 * 2 = 128 and the image 128 * 32 = 4096 zero
    // bytes.
    Image(UINT w, UINT h, D3DFORMAT f)
        : width(w), height(h), format(f), pitch(static_cast<INT>(w * detail::bytesPerPixel(f))),
          bytes(static_cast<std::size_t>(pitch) * h) {}

    // Usage and pool belong to the owner of the image and are passed in; the rest comes from the
    // image.
    D3DSURFACE_DESC desc(DWORD usage, D3DPOOL pool) const {
        return {format, D3DRTYPE_SURFACE, usage, pool, static_cast<UINT>(bytes.size()),
                D3DMULTISAMPLE_NONE, width, height};
    }
    // One lock at a time per image. The parameter hides the member of the same name, hence
    // `this->locked`.
    HRESULT lock(D3DLOCKED_RECT* locked, const RECT* rect) {
        if (!locked || this->locked) return D3DERR_INVALIDCALL;
        LONG left = 0, top = 0;
        if (rect) {
            // Right and bottom are exclusive, so they may equal the width and height, while empty
            // or inverted rectangles are refused.
            if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
                rect->top >= rect->bottom || rect->right > static_cast<LONG>(width) ||
                rect->bottom > static_cast<LONG>(height))
                return D3DERR_INVALIDCALL;
            left = rect->left;
            top = rect->top;
        }
        // Set after the last check, so that a refused lock does not leave the image locked.
        this->locked = true;
        locked->Pitch = pitch;
        // The pointer goes to the first texel of the rectangle, while Pitch stays that of the full
        // row. With pitch 128 and 2 bytes per texel, left 4 and top 2 give 2 * 128 + 4 * 2 = 264.
        locked->pBits = bytes.data() + static_cast<std::size_t>(top) * pitch +
                        static_cast<std::size_t>(left) * detail::bytesPerPixel(format);
        return D3D_OK;
    }
    HRESULT unlock() {
        if (!locked) return D3DERR_INVALIDCALL;
        locked = false;
        return D3D_OK;
    }
    TextureLevel level() const { return {width, height, format, pitch, bytes}; }
};

class FakeTexture final : public FakeResource<IDirect3DTexture8> {
public:
    FakeTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                D3DFORMAT format, D3DPOOL pool)
        : FakeResource("tex", "IDirect3DTexture8", device, pool, D3DRTYPE_TEXTURE), usage_(usage) {
        // Each side halves per level but stops at 1: 64x16 goes on as 32x8, 16x4, 8x2, 4x1, 2x1,
        // 1x1.
        for (UINT k = 0; k < levels; ++k)
            levels_.emplace_back(std::max(1u, width >> k), std::max(1u, height >> k), format);
        memory().images[handle()] = [this] { return allLevels(); };
    }
    // Removes the function that holds `this`. Unlike a buffer, a texture keeps nothing after its
    // release, and textureLevels() then returns an empty list.
    ~FakeTexture() override {
        if (!orphaned()) memory().images.erase(handle());
    }

    std::vector<TextureLevel> allLevels() const {
        std::vector<TextureLevel> all;
        for (const Image& image : levels_) all.push_back(image.level());
        return all;
    }

    // Managed textures have no level of detail of their own on the double.
    DWORD STDMETHODCALLTYPE SetLOD(DWORD) override {
        no("SetLOD");
        return 0;
    }
    DWORD STDMETHODCALLTYPE GetLOD() override {
        no("GetLOD");
        return 0;
    }
    // An injected result has no effect here, since the return value is the count itself.
    DWORD STDMETHODCALLTYPE GetLevelCount() override {
        log("GetLevelCount", {});
        return static_cast<DWORD>(levels_.size());
    }
    // The size is that of the level asked for, usage and pool those of the texture: level 1 of a
    // 64x32 texture is described as 32x16.
    HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override {
        const HRESULT result = log("GetLevelDesc", {dec(Level)});
        if (FAILED(result)) return result;
        if (!pDesc || Level >= levels_.size()) return D3DERR_INVALIDCALL;
        *pDesc = levels_[Level].desc(usage_, pool());
        return result;
    }
    // Levels are not offered as surface objects. The pointer is still cleared, so a caller that
    // ignores the error does not use a stray value.
    HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT, IDirect3DSurface8** ppSurfaceLevel) override {
        if (ppSurfaceLevel) *ppSurfaceLevel = nullptr;
        return no("GetSurfaceLevel");
    }
    // Levels are locked independently of each other. Flags are logged but change nothing: even a
    // discard keeps the old texels.
    HRESULT STDMETHODCALLTYPE LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                       DWORD Flags) override {
        const HRESULT result = log("LockRect", {dec(Level), rectText(pRect), hex(Flags)});
        if (FAILED(result)) return result;
        if (Level >= levels_.size()) return D3DERR_INVALIDCALL;
        // Video-memory textures are lockable only when dynamic.
        if (pool() == D3DPOOL_DEFAULT && !(usage_ & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
        return levels_[Level].lock(pLockedRect, pRect);
    }
    HRESULT STDMETHODCALLTYPE UnlockRect(UINT Level) override {
        const HRESULT result = log("UnlockRect", {dec(Level)});
        if (FAILED(result)) return result;
        if (Level >= levels_.size()) return D3DERR_INVALIDCALL;
        return levels_[Level].unlock();
    }
    // Managed textures are uploaded whole on the double, so a dirty rectangle needs no work.
    HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT* pDirtyRect) override {
        return log("AddDirtyRect", {rectText(pDirtyRect)});
    }

private:
    DWORD usage_;
    // The index is the mip level, 0 being the largest. The list is filled in the constructor and
    // keeps its length.
    std::vector<Image> levels_;
};

// Not a FakeResource, because in Direct3D 8 a surface derives from IUnknown directly. It holds a
// single Image and does not count among the default-pool resources, so it does not stop a Reset.
class FakeSurface final : public detail::FakeObject<IDirect3DSurface8> {
public:
    FakeSurface(IDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format)
        : FakeObject("surf"), device_(device), image_(width, height, format) {
        memory().images[handle()] = [this] { return std::vector<TextureLevel>{image_.level()}; };
    }
    ~FakeSurface() override {
        if (!orphaned()) memory().images.erase(handle());
    }

    // Size and format must match exactly, and on a mismatch no byte is changed. Whether the image
    // is locked plays no part.
    HRESULT blank(UINT width, UINT height, D3DFORMAT format) {
        if (image_.width != width || image_.height != height || image_.format != format)
            return D3DERR_INVALIDCALL;
        std::fill(image_.bytes.begin(), image_.bytes.end(), 0);
        return D3D_OK;
    }

    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** ppDevice) override {
        const HRESULT result = log("GetDevice", {});
        if (FAILED(result)) return result;
        return FAILED(detail::handOut(device_, ppDevice)) ? D3DERR_INVALIDCALL : result;
    }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, const void*, DWORD, DWORD) override {
        return no("SetPrivateData");
    }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, void*, DWORD*) override {
        return no("GetPrivateData");
    }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID) override { return no("FreePrivateData"); }
    HRESULT STDMETHODCALLTYPE GetContainer(REFIID, void** ppContainer) override {
        if (ppContainer) *ppContainer = nullptr;
        return no("GetContainer");
    }
    // Image surfaces are described as system memory without usage flags, whatever the device.
    HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* pDesc) override {
        const HRESULT result = log("GetDesc", {});
        if (FAILED(result)) return result;
        if (!pDesc) return D3DERR_INVALIDCALL;
        *pDesc = image_.desc(0, D3DPOOL_SYSTEMMEM);
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                       DWORD Flags) override {
        const HRESULT result = log("LockRect", {rectText(pRect), hex(Flags)});
        if (FAILED(result)) return result;
        return image_.lock(pLockedRect, pRect);
    }
    HRESULT STDMETHODCALLTYPE UnlockRect() override {
        const HRESULT result = log("UnlockRect", {});
        if (FAILED(result)) return result;
        return image_.unlock();
    }

private:
    HRESULT no(const char* method) { return notImplemented("IDirect3DSurface8", method); }

    IDirect3DDevice8* device_;
    Image image_;
};

}  // namespace

namespace detail {

// Padding bits count as stored: D3DFMT_X8R8G8B8 takes 4 bytes. The result sets the pitch of an
// Image, and newImageSurface accepts exactly the formats that are not 0 here.
UINT bytesPerPixel(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8L8:
        return 2;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_A4L4:
        return 1;
    // Block-compressed formats end here as well, having no whole number of bytes per texel.
    default:
        return 0;
    }
}

int& defaultPoolResources() {
    static int count = 0;
    return count;
}

// On failure no object is made and *buffer is left untouched. This holds for the other factories
// below too.
HRESULT newVertexBuffer(IDirect3DDevice8* device, UINT length, DWORD usage, DWORD fvf,
                        D3DPOOL pool, IDirect3DVertexBuffer8** buffer) {
    if (!buffer || length == 0) return D3DERR_INVALIDCALL;
    *buffer = new FakeVertexBuffer(
        "vb", "IDirect3DVertexBuffer8", device,
        D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf});
    return D3D_OK;
}

HRESULT newIndexBuffer(IDirect3DDevice8* device, UINT length, DWORD usage, D3DFORMAT format,
                       D3DPOOL pool, IDirect3DIndexBuffer8** buffer) {
    // Indices are 16 or 32 bits wide; another format is refused even if bytesPerPixel knows it.
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *buffer = new FakeIndexBuffer(
        "ib", "IDirect3DIndexBuffer8", device,
        D3DINDEXBUFFER_DESC{format, D3DRTYPE_INDEXBUFFER, usage, pool, length});
    return D3D_OK;
}

HRESULT newTexture(IDirect3DDevice8* device, const D3DCAPS8& caps, UINT width, UINT height, UINT levels,
                   DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    // The rules come from the platform's core, and its refusal code is passed on unchanged.
    if (HRESULT refused = platform_core::checkCreateTexture(caps, platform_core::isTextureFormat(format), width,
                                                            height, levels, usage, pool);
        FAILED(refused))
        return refused;
    *texture = new FakeTexture(device, width, height, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT newImageSurface(IDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format,
                        IDirect3DSurface8** surface) {
    if (!surface || width == 0 || height == 0 || bytesPerPixel(format) == 0)
        return D3DERR_INVALIDCALL;
    *surface = new FakeSurface(device, width, height, format);
    return D3D_OK;
}

HRESULT blankImageSurface(IDirect3DSurface8* surface, UINT width, UINT height, D3DFORMAT format) {
    // findObject is asked before any cast, since the pointer may not be an object of the double,
    // and a dynamic_cast on a foreign object is not defined.
    if (!surface || !findObject(surface)) return D3DERR_INVALIDCALL;
    // Gives null when the object is of the double but of another kind.
    auto* fakeSurface = dynamic_cast<FakeSurface*>(findObject(surface));
    return fakeSurface ? fakeSurface->blank(width, height, format) : D3DERR_INVALIDCALL;
}

}  // namespace detail

// Looks among the living buffers first, so a live one wins over a released one of the same handle.
// Returns a copy; an unknown handle gives an empty vector.
std::vector<BYTE> bufferContents(const std::string& handle) {
    const Memory& m = memory();
    if (auto live = m.liveBuffers.find(handle); live != m.liveBuffers.end()) return *live->second;
    if (auto gone = m.releasedBuffers.find(handle); gone != m.releasedBuffers.end()) return gone->second;
    return {};
}

// Calling the stored function copies the levels at this moment; later writes do not show in the
// result.
std::vector<TextureLevel> textureLevels(const std::string& handle) {
    auto hit = memory().images.find(handle);
    return hit == memory().images.end() ? std::vector<TextureLevel>{} : hit->second();
}

}  // namespace fake
