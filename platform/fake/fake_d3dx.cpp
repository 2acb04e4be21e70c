// The scripted D3DX of the double: meshes with a chosen number of subsets and textures that
// stand for files, with missing files as the test declared them.
#include "fake_objects.h"

#include <d3dx8.h>

namespace fake {
namespace {

using detail::dec;
using detail::hex;

// Position, normal and one set of texture coordinates, which makes 12 + 12 + 8 = 32 bytes per
// vertex. GetFVF reports it, but the mesh stores no vertices.
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr UINT kTextureSize = 64;  // the size of every "file" the double loads

// Paths are matched as exact strings, so case and slashes must be the same as in the program's own
// load call.
struct Files {
    std::vector<std::string> missing;
    std::map<std::string, int> subsets;
};

Files& files() {
    static Files instance;
    return instance;
}

// Replacing the whole structure at reset() forgets missing files and subset counts together; a
// field added to Files is covered without further work.
const bool kRegistered = detail::onReset([] { files() = Files{}; });

bool endsWith(const std::string& text, const std::string& end) {
    // The size test must come first: for a text shorter than the ending the subtraction would wrap
    // to a huge position and compare would throw. For "models/Arena.x", 14 characters, the
    // comparison with "Arena.x" starts at 14 - 7 = 7.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool loadable(const char* path) {
    // Null has to be ruled out before the search, which compares the path with std::string values.
    if (!path || !*path) return false;
    const std::vector<std::string>& missing = files().missing;
    return std::find(missing.begin(), missing.end(), path) == missing.end();
}

// A count set by the test wins over the defaults, also for a path ending in "Arena.x". The ending
// is matched with case, so "arena.x" gets 1 subset and not 30.
int subsetsOf(const std::string& path) {
    auto set = files().subsets.find(path);
    if (set != files().subsets.end()) return set->second;
    return endsWith(path, "Arena.x") ? 30 : 1;
}

// A mesh that draws by logging: each subset stands for two faces of its own.
class FakeMesh final : public detail::FakeObject<ID3DXMesh> {
public:
    FakeMesh(IDirect3DDevice8* device, DWORD options, int subsets)
        : FakeObject("mesh"), device_(device), options_(options), subsets_(subsets) {}

    // AttribId is logged without being compared with the subset count, so the log is where a test
    // sees which subsets were drawn.
    HRESULT STDMETHODCALLTYPE DrawSubset(DWORD AttribId) override { return log("DrawSubset", {dec(AttribId)}); }
    DWORD STDMETHODCALLTYPE GetNumFaces() override {
        log("GetNumFaces", {});
        // Faces and vertices follow from the subset count and must agree with GetAttributeTable. A
        // mesh of 30 subsets reports 60 faces and 120 vertices.
        return 2 * static_cast<DWORD>(subsets_);
    }
    DWORD STDMETHODCALLTYPE GetNumVertices() override {
        log("GetNumVertices", {});
        return 4 * static_cast<DWORD>(subsets_);
    }
    DWORD STDMETHODCALLTYPE GetFVF() override {
        log("GetFVF", {});
        return kMeshFvf;
    }
    HRESULT STDMETHODCALLTYPE GetDeclaration(DWORD*) override { return no("GetDeclaration"); }
    DWORD STDMETHODCALLTYPE GetOptions() override {
        log("GetOptions", {});
        return options_;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** ppDevice) override {
        const HRESULT result = log("GetDevice", {});
        if (FAILED(result)) return result;
        // Any failure of handOut reaches the caller as D3DERR_INVALIDCALL; on success the logged
        // result is passed on, so an injected S_FALSE survives.
        return FAILED(detail::handOut(device_, ppDevice)) ? D3DERR_INVALIDCALL : result;
    }
    HRESULT STDMETHODCALLTYPE CloneMeshFVF(DWORD, DWORD, IDirect3DDevice8*, ID3DXMesh** ppCloneMesh) override {
        // The output is nulled before the call fails, so the caller is not left with an
        // uninitialized pointer. The other unserved methods with an output pointer to an object or
        // to locked data do the same.
        if (ppCloneMesh) *ppCloneMesh = nullptr;
        return no("CloneMeshFVF");
    }
    HRESULT STDMETHODCALLTYPE CloneMesh(DWORD, const DWORD*, IDirect3DDevice8*, ID3DXMesh** ppCloneMesh) override {
        if (ppCloneMesh) *ppCloneMesh = nullptr;
        return no("CloneMesh");
    }
    HRESULT STDMETHODCALLTYPE GetVertexBuffer(IDirect3DVertexBuffer8** ppVB) override {
        if (ppVB) *ppVB = nullptr;
        return no("GetVertexBuffer");
    }
    HRESULT STDMETHODCALLTYPE GetIndexBuffer(IDirect3DIndexBuffer8** ppIB) override {
        if (ppIB) *ppIB = nullptr;
        return no("GetIndexBuffer");
    }
    HRESULT STDMETHODCALLTYPE LockVertexBuffer(DWORD, BYTE** ppData) override {
        if (ppData) *ppData = nullptr;
        return no("LockVertexBuffer");
    }
    HRESULT STDMETHODCALLTYPE UnlockVertexBuffer() override { return no("UnlockVertexBuffer"); }
    HRESULT STDMETHODCALLTYPE LockIndexBuffer(DWORD, BYTE** ppData) override {
        if (ppData) *ppData = nullptr;
        return no("LockIndexBuffer");
    }
    HRESULT STDMETHODCALLTYPE UnlockIndexBuffer() override { return no("UnlockIndexBuffer"); }
    // A null table asks for the number of entries only, so a caller can size its array and call
    // again. The incoming value of the size is not read: a table that is passed must have room for
    // one entry per subset.
    HRESULT STDMETHODCALLTYPE GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) override {
        const HRESULT result = log("GetAttributeTable", {});
        if (FAILED(result)) return result;
        if (!pAttribTableSize) return D3DERR_INVALIDCALL;
        if (pAttribTable) {
            for (int i = 0; i < subsets_; ++i) {
                const DWORD id = static_cast<DWORD>(i);
                // The ranges lie end to end, two faces and four vertices each. Subset 3 gets faces
                // 6 to 7 and vertices 12 to 15, and the last range ends exactly at GetNumFaces and
                // GetNumVertices.
                pAttribTable[i] = D3DXATTRIBUTERANGE{id, 2 * id, 2, 4 * id, 4};
            }
        }
        *pAttribTableSize = static_cast<DWORD>(subsets_);
        return result;
    }
    HRESULT STDMETHODCALLTYPE ConvertPointRepsToAdjacency(const DWORD*, DWORD*) override {
        return no("ConvertPointRepsToAdjacency");
    }
    HRESULT STDMETHODCALLTYPE ConvertAdjacencyToPointReps(const DWORD*, DWORD*) override {
        return no("ConvertAdjacencyToPointReps");
    }
    HRESULT STDMETHODCALLTYPE GenerateAdjacency(float, DWORD*) override { return no("GenerateAdjacency"); }
    HRESULT STDMETHODCALLTYPE LockAttributeBuffer(DWORD, DWORD** ppData) override {
        if (ppData) *ppData = nullptr;
        return no("LockAttributeBuffer");
    }
    HRESULT STDMETHODCALLTYPE UnlockAttributeBuffer() override { return no("UnlockAttributeBuffer"); }
    HRESULT STDMETHODCALLTYPE Optimize(DWORD, const DWORD*, DWORD*, DWORD*, LPD3DXBUFFER*,
                                       ID3DXMesh** ppOptMesh) override {
        if (ppOptMesh) *ppOptMesh = nullptr;
        return no("Optimize");
    }
    // The subsets stay as they are: reordering faces changes nothing that the log shows.
    HRESULT STDMETHODCALLTYPE OptimizeInplace(DWORD Flags, const DWORD*, DWORD*, DWORD*, LPD3DXBUFFER*) override {
        return log("OptimizeInplace", {hex(Flags)});
    }

private:
    HRESULT no(const char* method) { return notImplemented("ID3DXMesh", method); }

    // A plain pointer, stored without AddRef, so the device must still be alive when GetDevice
    // hands it out.
    IDirect3DDevice8* device_;
    DWORD options_;
    int subsets_;
};

}  // namespace

void setMissingFile(const std::string& path) { files().missing.push_back(path); }

// A second call for the same path replaces the count. The mesh copies the number when it is
// loaded, so meshes that already exist keep theirs.
void setMeshSubsets(const std::string& path, int subsets) { files().subsets[path] = subsets; }

}  // namespace fake

HRESULT WINAPI D3DXLoadMeshFromX(LPSTR pFilename, DWORD Options, LPDIRECT3DDEVICE8 pD3D,
                                 LPD3DXBUFFER* ppAdjacency, LPD3DXBUFFER* ppMaterials,
                                 DWORD* pNumMaterials, LPD3DXMESH* ppMesh) noexcept {
    using namespace fake::detail;
    const HRESULT result = call("D3DXLoadMeshFromX", {str(pFilename), hex(Options)});
    // All outputs are cleared before the first return, so each failure leaves null pointers and a
    // material count of 0.
    if (ppMesh) *ppMesh = nullptr;
    if (ppAdjacency) *ppAdjacency = nullptr;
    if (ppMaterials) *ppMaterials = nullptr;
    if (pNumMaterials) *pNumMaterials = 0;
    if (FAILED(result)) return result;
    if (!pD3D || !ppMesh) return D3DERR_INVALIDCALL;
    // This comes before the buffer test, so a missing file gives D3DXERR_INVALIDDATA even when
    // adjacency or materials were asked for. It also rules out a null path, which subsetsOf could
    // not turn into a string.
    if (!fake::loadable(pFilename)) return D3DXERR_INVALIDDATA;
    // pNumMaterials alone does not count as asking for materials: the load goes on and the count
    // stays 0.
    if (ppAdjacency || ppMaterials) {
        // The double makes no buffers; a caller that wants them must be told.
        return unsupported("D3DXLoadMeshFromX with adjacency or materials");
    }
    *ppMesh = new fake::FakeMesh(pD3D, Options, fake::subsetsOf(pFilename));
    return result;
}

HRESULT WINAPI D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE8 pDevice, LPCSTR pSrcFile, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                            DWORD MipFilter, D3DCOLOR ColorKey,
                                            D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                            LPDIRECT3DTEXTURE8* ppTexture) noexcept {
    using namespace fake::detail;
    // The arguments are logged as the caller gave them, before defaults are resolved. Filter,
    // MipFilter and ColorKey go no further than this line.
    const HRESULT result = call("D3DXCreateTextureFromFileExA",
                                {str(pSrcFile), dec(Width), dec(Height), dec(MipLevels), hex(Usage),
                                 dec(Format), dec(Pool), hex(Filter), hex(MipFilter), hex(ColorKey)});
    if (ppTexture) *ppTexture = nullptr;
    if (FAILED(result)) return result;
    if (!pDevice || !ppTexture) return D3DERR_INVALIDCALL;
    if (!fake::loadable(pSrcFile)) return D3DXERR_INVALIDDATA;
    (void)pPalette;  // no palettised formats on the double
    // Each side is resolved by itself: a width of 256 with a height of 0 makes a 256x64 texture.
    // Sizes are not rounded to powers of two here.
    const UINT width = Width == 0 || Width == D3DX_DEFAULT ? fake::kTextureSize : Width;
    const UINT height = Height == 0 || Height == D3DX_DEFAULT ? fake::kTextureSize : Height;
    // In Direct3D texture creation 0 levels means the full chain down to 1x1, which is 7 levels
    // for 64x64. An explicit 0 passes through with the same meaning.
    const UINT levels = MipLevels == D3DX_DEFAULT ? 0 : MipLevels;
    // D3DFMT_UNKNOWN takes the file's format; the files the double stands for are 32-bit.
    const D3DFORMAT format = Format == D3DFMT_UNKNOWN ? D3DFMT_X8R8G8B8 : Format;
    // The limits come from the first adapter's capabilities, whichever adapter the device was made
    // on, so the list must hold at least one adapter.
    const HRESULT made = newTexture(pDevice, adapters().at(0).caps, width, height, levels, Usage, format, Pool, ppTexture);
    if (FAILED(made)) return made;
    // The information describes the source file and not the texture: it says 64x64 with one level
    // even when the caller asked for 256x256. It is written only after the texture has been made.
    if (pSrcInfo)
        *pSrcInfo = D3DXIMAGE_INFO{fake::kTextureSize, fake::kTextureSize, 1, 1, D3DFMT_X8R8G8B8,
                                   D3DRTYPE_TEXTURE, D3DXIFF_BMP};
    return result;
}
