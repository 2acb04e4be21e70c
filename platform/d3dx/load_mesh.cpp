// D3DXLoadMeshFromX: a text .x file to an ID3DXMesh with optional adjacency and materials.
#include <d3dx8.h>

#include <cstring>
#include <new>

#include "platform/d3dx/d3dx_buffer.h"
#include "platform/d3dx/d3dx_mesh.h"
#include "platform/d3dx/file_bytes.h"
#include "platform/d3dx/loaders.h"
#include "platform/d3dx/x_file.h"

namespace d3dx {
namespace {

// Turns the bytes of a .x file into a mesh object and, where asked for, an adjacency buffer and a
// materials buffer. D3DXLoadMeshFromX clears the outputs, checks the arguments and reads the file;
// loadMeshFromMemory then parses, builds the geometry, derives the side buffers from it and
// finally moves it into the mesh. The side buffers stay in local variables until the mesh exists,
// so a failed load hands the caller nothing to release.
D3DCOLORVALUE colorValue(float r, float g, float b, float a) { return D3DCOLORVALUE{r, g, b, a}; }

// The materials buffer: the D3DXMATERIAL entries, then their texture names, each entry's
// pointer aimed into the same buffer.
D3dxBuffer* materialsBuffer(const std::vector<XMaterial>& materials) {
    // Sized in full before anything is written, because the entries will hold pointers into this
    // storage and it must not move afterwards. Each name adds its length plus a terminator, so
    // "a.bmp" takes 6 bytes.
    size_t size = materials.size() * sizeof(D3DXMATERIAL);
    for (const XMaterial& m : materials)
        if (m.hasTexture) size += m.textureFilename.size() + 1;
    D3dxBuffer* buffer = newBuffer(nullptr, size);
    if (!buffer) return nullptr;
    BYTE* base = buffer->bytes().data();
    size_t names = materials.size() * sizeof(D3DXMATERIAL);
    for (size_t i = 0; i < materials.size(); ++i) {
        const XMaterial& m = materials[i];
        // Zeroed first, so a material without a texture keeps a null pTextureFilename, and
        // Ambient, which is not set below, stays 0.
        D3DXMATERIAL entry{};
        entry.MatD3D.Diffuse = colorValue(m.faceColor[0], m.faceColor[1], m.faceColor[2], m.faceColor[3]);
        // Only three components are read for specular and emissive, so alpha is fixed at 1.
        entry.MatD3D.Specular = colorValue(m.specular[0], m.specular[1], m.specular[2], 1.0f);
        entry.MatD3D.Emissive = colorValue(m.emissive[0], m.emissive[1], m.emissive[2], 1.0f);
        entry.MatD3D.Power = m.power;
        if (m.hasTexture) {
            entry.pTextureFilename = reinterpret_cast<LPSTR>(base + names);
            std::memcpy(base + names, m.textureFilename.c_str(), m.textureFilename.size() + 1);
            names += m.textureFilename.size() + 1;
        }
        // Built in a local and copied as bytes, since the buffer is raw BYTE storage.
        std::memcpy(base + i * sizeof(D3DXMATERIAL), &entry, sizeof entry);
    }
    return buffer;
}

}  // namespace

// The loader without the file system, for the loader itself and for fuzzing.
HRESULT loadMeshFromMemory(const uint8_t* data, size_t size, DWORD options, IDirect3DDevice8* device,
                           LPD3DXBUFFER* ppAdjacency, LPD3DXBUFFER* ppMaterials, DWORD* pNumMaterials,
                           LPD3DXMESH* ppMesh) noexcept {
    try {
        XFile file;
        // A nonzero result from parseXFile or buildGeometry means failure, the reverse of
        // readFileBytes.
        if (parseXFile(data, size, file)) return D3DXERR_INVALIDDATA;
        MeshGeometry geometry;
        if (buildGeometry(file, geometry)) return D3DXERR_LOADEDMESHASNODATA;
        // Drops the parsed file before the buffers are allocated, to lower peak memory. From here
        // on the materials must come from the geometry.
        file = XFile{};
        D3dxBuffer* adjacencyOut = nullptr;
        D3dxBuffer* materialsOut = nullptr;
        if (ppAdjacency) {
            const std::vector<DWORD> adjacent = adjacency(geometry);
            adjacencyOut = newBuffer(adjacent.data(), adjacent.size() * sizeof(DWORD));
            if (!adjacencyOut) return E_OUTOFMEMORY;
        }
        if (ppMaterials) {
            materialsOut = materialsBuffer(geometry.materials);
            if (!materialsOut) {
                if (adjacencyOut) adjacencyOut->Release();
                return E_OUTOFMEMORY;
            }
        }
        // Read now because the geometry is moved from in the create call below; the adjacency and
        // materials are derived earlier for the same reason.
        const DWORD materialCount = static_cast<DWORD>(geometry.materials.size());
        D3dxMesh* mesh = nullptr;
        const HRESULT result = D3dxMesh::create(device, options, std::move(geometry), &mesh);
        if (FAILED(result)) {
            if (adjacencyOut) adjacencyOut->Release();
            if (materialsOut) materialsOut->Release();
            return result;
        }
        // Ownership passes to the caller here, after the last step that can fail.
        if (ppAdjacency) *ppAdjacency = adjacencyOut;
        if (ppMaterials) *ppMaterials = materialsOut;
        if (pNumMaterials) *pNumMaterials = materialCount;
        *ppMesh = mesh;
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace d3dx

HRESULT WINAPI D3DXLoadMeshFromX(LPSTR pFilename, DWORD Options, LPDIRECT3DDEVICE8 pD3D, LPD3DXBUFFER* ppAdjacency,
                                 LPD3DXBUFFER* ppMaterials, DWORD* pNumMaterials, LPD3DXMESH* ppMesh) noexcept {
    // Cleared before the argument check, so even a rejected call leaves null pointers and a zero
    // count in whichever outputs were supplied.
    if (ppAdjacency) *ppAdjacency = nullptr;
    if (ppMaterials) *ppMaterials = nullptr;
    if (pNumMaterials) *pNumMaterials = 0;
    if (ppMesh) *ppMesh = nullptr;
    if (!pFilename || !pD3D || !ppMesh) return D3DERR_INVALIDCALL;
    try {
        std::vector<uint8_t> bytes;
        // A missing file, a read error and a file above the limit all give the same code as text
        // that does not parse.
        if (!d3dx::readFileBytes(pFilename, d3dx::kMaxXFileBytes, bytes)) return D3DXERR_INVALIDDATA;
        return d3dx::loadMeshFromMemory(bytes.data(), bytes.size(), Options, pD3D, ppAdjacency, ppMaterials,
                                        pNumMaterials, ppMesh);
    } catch (const std::bad_alloc&) {
        // Covers the growth of the byte vector; without a handler an exception leaving this
        // noexcept function would end the process.
        return E_OUTOFMEMORY;
    }
}
