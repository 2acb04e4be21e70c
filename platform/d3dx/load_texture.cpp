// D3DXCreateTextureFromFileExA: a Windows bitmap to a texture with its mip chain.
#include <d3dx8.h>

#include <algorithm>
#include <new>

#include "platform/d3dx/bmp_file.h"
#include "platform/d3dx/file_bytes.h"
#include "platform/d3dx/image_ops.h"
#include "platform/d3dx/loaders.h"

namespace d3dx {
namespace {

// Turns a bitmap from a file or from memory into a Direct3D 8 texture with its mip levels. The
// exported entry point reads the bytes and passes them to createTextureFromMemory, which settles
// the filters, decodes the image, picks a size and format for the device, creates the texture and
// lets fillLevels write it. One image is carried down the chain, each level made from the one
// before. Results leave as HRESULTs, and the caller's texture pointer is set only once the levels
// are written.
constexpr DWORD kFilterFlags = D3DX_FILTER_MIRROR | D3DX_FILTER_DITHER;

// D3DX_DEFAULT resolved, or 0 for a value no filter has.
DWORD resolveFilter(DWORD filter, DWORD fallback) {
    // Must come first: the low byte of D3DX_DEFAULT is 0xFF, which the range check below would
    // refuse.
    if (filter == D3DX_DEFAULT) return fallback;
    const DWORD kind = filter & 0xFF;
    // Filter kinds start at D3DX_FILTER_NONE, which is 1, so 0 is free to mean "invalid". A filter
    // of 0 is itself refused, as is any flag outside kFilterFlags.
    if (kind < D3DX_FILTER_NONE || kind > D3DX_FILTER_BOX || (filter & ~(kFilterFlags | 0xFF))) return 0;
    return filter;
}

uint32_t nextPowerOfTwo(uint32_t v) {
    // An exact power stays as it is and 0 gives 1; 640 gives 1024.
    uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

uint32_t fullChain(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    // The longer side decides, since the shorter one stays at 1 once it gets there. 256 x 64
    // halves eight times to reach 1, so it has 9 levels.
    for (uint32_t side = std::max(width, height); side > 1; side >>= 1) ++levels;
    return levels;
}

// The largest bitmap worth decoding for this device: its largest texture. Decoding more only
// to halve it down costs memory out of all proportion to what the device can use (a small RLE
// file may declare 4096 x 4096 texels).
// Changed on purpose: such a bitmap is refused, not halved; see behaviour.md "Textures larger
// than the device's largest texture".
BmpLimit largestTexture(const D3DCAPS8* caps) {
    BmpLimit limit;
    // The caps can only tighten BmpLimit's own defaults. A cap of 0 counts as unknown and leaves
    // the default in force.
    if (caps && caps->MaxTextureWidth) limit.width = std::min<uint32_t>(limit.width, caps->MaxTextureWidth);
    if (caps && caps->MaxTextureHeight) limit.height = std::min<uint32_t>(limit.height, caps->MaxTextureHeight);
    return limit;
}

// The top level's size on this device (caps null: unknown): the requested size (0 or
// D3DX_DEFAULT: the file's), rounded up to powers of two, squared and halved to the caps'
// limits as the device needs.
void chooseSize(const D3DCAPS8* known, const Image& image, UINT width, UINT height, UINT mipLevels,
                uint32_t& outWidth, uint32_t& outHeight) {
    outWidth = (width == 0 || width == D3DX_DEFAULT) ? image.width : width;
    outHeight = (height == 0 || height == D3DX_DEFAULT) ? image.height : height;
    if (!known) return;
    const D3DCAPS8& caps = *known;
    const bool pow2 = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    const bool conditional = (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0;
    // A conditional device takes other sizes only for a texture with a single level. A mipLevels
    // of 0 asks for the full chain, so it is rounded too: 640 x 480 becomes 1024 x 512.
    if (pow2 && (!conditional || mipLevels != 1)) {
        outWidth = nextPowerOfTwo(outWidth);
        outHeight = nextPowerOfTwo(outHeight);
    }
    // Squaring after the rounding keeps powers of two, as the larger side is already one. The
    // halving below keeps them as well: (1024 + 1) / 2 is 512 in integer arithmetic.
    if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) outWidth = outHeight = std::max(outWidth, outHeight);
    while (caps.MaxTextureWidth && outWidth > caps.MaxTextureWidth && outWidth > 1) outWidth = (outWidth + 1) / 2;
    while (caps.MaxTextureHeight && outHeight > caps.MaxTextureHeight && outHeight > 1) outHeight = (outHeight + 1) / 2;
}

// Formats to try for a request, best first.
std::vector<D3DFORMAT> candidateFormats(D3DFORMAT requested, const BmpInfo& info) {
    if (requested == D3DFMT_UNKNOWN) requested = info.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    switch (requested) {
        case D3DFMT_X8R8G8B8: return {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
        // Formats with alpha come before X8R8G8B8, so alpha is given up only when the device takes
        // none of them.
        case D3DFMT_A8R8G8B8: return {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_X8R8G8B8};
        case D3DFMT_R8G8B8: return {D3DFMT_R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
        case D3DFMT_R5G6B5: return {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
        case D3DFMT_X1R5G5B5: return {D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_X8R8G8B8};
        case D3DFMT_A1R5G5B5: return {D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_X1R5G5B5};
        case D3DFMT_A4R4G4B4: return {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5};
        case D3DFMT_X4R4G4B4: return {D3DFMT_X4R4G4B4, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8};
        // Any other request, compressed formats included, falls back to 32 bits instead of
        // failing.
        default: return {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8};
    }
}

// The first candidate the device accepts as a texture; the first candidate when the device
// cannot be asked.
D3DFORMAT chooseFormat(IDirect3DDevice8* device, DWORD usage, const std::vector<D3DFORMAT>& candidates) {
    IDirect3D8* d3d = nullptr;
    D3DDEVICE_CREATION_PARAMETERS creation{};
    D3DDISPLAYMODE mode{};
    if (FAILED(device->GetDirect3D(&d3d)) || !d3d) return candidates.front();
    // Stays the answer if the queries fail or no candidate passes; CreateTexture then has the last
    // word.
    D3DFORMAT chosen = candidates.front();
    // CheckDeviceFormat judges a texture format against an adapter, a device type and a display
    // format, so all three are needed first.
    if (SUCCEEDED(device->GetCreationParameters(&creation)) && SUCCEEDED(device->GetDisplayMode(&mode))) {
        for (D3DFORMAT format : candidates)
            if (SUCCEEDED(d3d->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType, mode.Format, usage,
                                                 D3DRTYPE_TEXTURE, format))) {
                chosen = format;
                break;
            }
    }
    // GetDirect3D added a reference, which has to be given back.
    d3d->Release();
    return chosen;
}

// Takes the image by value because each step overwrites it with the next level. Returns at the
// first failure with no level left locked by its own checks; releasing the texture is up to the
// caller.
HRESULT fillLevels(IDirect3DTexture8* texture, Image image, UINT levels, DWORD filter, DWORD mipFilter) {
    for (UINT level = 0; level < levels; ++level) {
        // Works from the previous level, not from the top one. If that level was resampled to the
        // device's size, the chain goes on from the resampled image.
        if (level > 0) image = nextMipLevel(image, mipFilter);
        D3DSURFACE_DESC desc{};
        HRESULT result = texture->GetLevelDesc(level, &desc);
        if (FAILED(result)) return result;
        if (!canWrite(desc.Format) || desc.Width == 0 || desc.Height == 0) return D3DERR_INVALIDCALL;
        // A device that made the level another size than the chain predicts gets a resampled copy.
        const Image& source = (desc.Width == image.width && desc.Height == image.height)
                                  ? image
                                  : (image = resample(image, desc.Width, desc.Height, mipFilter));
        D3DLOCKED_RECT locked{};
        result = texture->LockRect(level, &locked, nullptr, 0);
        if (FAILED(result)) return result;
        // Pitch is signed, so its magnitude is compared. A row of 256 texels at 4 bytes needs
        // 1024; a shorter pitch would make rows overlap. The lock is already held here, so it must
        // be undone before returning.
        if (!locked.pBits || static_cast<uint64_t>(std::abs(locked.Pitch)) < uint64_t{desc.Width} * bytesPerTexel(desc.Format)) {
            texture->UnlockRect(level);
            return D3DERR_INVALIDCALL;
        }
        // The top level dithers by the texture filter and the others by the mip filter. With both
        // left at default, only level 0 is dithered.
        const DWORD ditherFlags = level == 0 ? filter : mipFilter;
        writeTexels(source, desc.Format, (ditherFlags & D3DX_FILTER_DITHER) != 0, static_cast<uint8_t*>(locked.pBits),
                    locked.Pitch);
        result = texture->UnlockRect(level);
        if (FAILED(result)) return result;
    }
    return D3D_OK;
}

}  // namespace

// The caller must pass a non-null device and texture, as the exported function checks. On failure
// neither *texture nor *srcInfo is written.
HRESULT createTextureFromMemory(IDirect3DDevice8* device, const uint8_t* data, size_t size, UINT width, UINT height,
                                UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                                IDirect3DTexture8** texture) noexcept {
    try {
        const DWORD topFilter = resolveFilter(filter, D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER);
        const DWORD levelFilter = resolveFilter(mipFilter, D3DX_FILTER_BOX);
        // Checked before decoding, so that a bad filter costs no work.
        if (!topFilter || !levelFilter) return D3DERR_INVALIDCALL;
        D3DCAPS8 caps{};
        // If the caps can't be read, known is null and the size is neither rounded nor limited by
        // the device.
        const D3DCAPS8* known = SUCCEEDED(device->GetDeviceCaps(&caps)) ? &caps : nullptr;
        Image image;
        BmpInfo info;
        // A result that tests true means the decode failed.
        if (decodeBmp(data, size, image, info, largestTexture(known))) return D3DXERR_INVALIDDATA;
        // Done before any resampling, while the texels still have the file's own colours.
        applyColorKey(image, colorKey);
        // Kept for srcInfo, because image is later resampled and moved away.
        const uint32_t fileWidth = image.width, fileHeight = image.height;

        uint32_t topWidth, topHeight;
        chooseSize(known, image, width, height, mipLevels, topWidth, topHeight);
        // Holds for sizes the caller asked for as well as for those from the file.
        if (topWidth == 0 || topHeight == 0 || topWidth > kMaxBmpSide || topHeight > kMaxBmpSide) return D3DERR_INVALIDCALL;
        const uint32_t chain = fullChain(topWidth, topHeight);
        // A request beyond the full chain is cut down: 20 levels for 256 x 64 become 9.
        const UINT levels = (mipLevels == 0 || mipLevels == D3DX_DEFAULT) ? chain : std::min<UINT>(mipLevels, chain);
        const D3DFORMAT chosen = chooseFormat(device, usage, candidateFormats(format, info));

        IDirect3DTexture8* created = nullptr;
        HRESULT result = device->CreateTexture(topWidth, topHeight, levels, usage, chosen, pool, &created);
        if (FAILED(result)) return result;
        if (!created) return D3DERR_INVALIDCALL;
        // Left until the texture exists, so that a refused creation costs no resampling.
        if (topWidth != image.width || topHeight != image.height) image = resample(image, topWidth, topHeight, topFilter);
        // The device may have made fewer levels than asked; only those that exist are filled.
        result = fillLevels(created, std::move(image), std::min<UINT>(levels, created->GetLevelCount()), topFilter,
                            levelFilter);
        if (FAILED(result)) {
            created->Release();
            return result;
        }
        // Describes the file, not the texture: a 640 x 480 bitmap is reported as such even if the
        // texture is 1024 x 512.
        if (srcInfo) {
            *srcInfo = D3DXIMAGE_INFO{};
            srcInfo->Width = fileWidth;
            srcInfo->Height = fileHeight;
            srcInfo->Depth = 1;
            srcInfo->MipLevels = 1;
            srcInfo->Format = info.format;
            srcInfo->ResourceType = D3DRTYPE_TEXTURE;
            srcInfo->ImageFileFormat = D3DXIFF_BMP;
        }
        *texture = created;
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        // The function is noexcept, so an allocation failure that got past here would end the
        // program.
        return E_OUTOFMEMORY;
    }
}

}  // namespace d3dx

// The palette argument is unnamed and ignored.
HRESULT WINAPI D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE8 pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                            UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                            DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                            D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*, LPDIRECT3DTEXTURE8* ppTexture) noexcept {
    // Cleared before the other checks, so that a failed call leaves the caller with null and not
    // an old pointer.
    if (ppTexture) *ppTexture = nullptr;
    if (!pDevice || !pSrcFile || !ppTexture) return D3DERR_INVALIDCALL;
    try {
        std::vector<uint8_t> bytes;
        // A file that can't be read gives the same code as one that can't be decoded.
        if (!d3dx::readFileBytes(pSrcFile, d3dx::kMaxBmpFileBytes, bytes)) return D3DXERR_INVALIDDATA;
        return d3dx::createTextureFromMemory(pDevice, bytes.data(), bytes.size(), Width, Height, MipLevels, Usage,
                                             Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo, ppTexture);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
