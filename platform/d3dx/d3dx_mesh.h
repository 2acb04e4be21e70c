// ID3DXMesh on the Direct3D 8 interfaces: device buffers plus an in-memory copy of the
// geometry, which the optimiser and the attribute table work on.
#pragma once

#include <d3dx8.h>

#include <atomic>

#include "platform/d3dx/mesh_geometry.h"

namespace d3dx {

// Pairs a reference-counted COM mesh object with two Direct3D 8 buffers and the geometry they are
// filled from. Instances are made through create, as the constructor is private, and end through
// the reference count, as the destructor is private too. Between calls the object carries state
// that the interface methods share: the locks that are open and the last optimisation that ran. A
// method that changes the geometry therefore has to keep the device buffers and that state in step
// with it.
class D3dxMesh final : public ID3DXMesh {
public:
    // Creates the vertex and index buffers for `geometry` on `device` and fills them.
    static HRESULT create(IDirect3DDevice8* device, DWORD options, MeshGeometry geometry, D3dxMesh** out) noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObj) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;

    HRESULT STDMETHODCALLTYPE DrawSubset(DWORD AttribId) noexcept override;
    DWORD STDMETHODCALLTYPE GetNumFaces() noexcept override;
    DWORD STDMETHODCALLTYPE GetNumVertices() noexcept override;
    DWORD STDMETHODCALLTYPE GetFVF() noexcept override;
    // The array bound is not enforced, because C++ passes this parameter as a plain pointer. The
    // caller must supply room for MAX_FVF_DECL_SIZE entries.
    HRESULT STDMETHODCALLTYPE GetDeclaration(DWORD Declaration[MAX_FVF_DECL_SIZE]) noexcept override;
    DWORD STDMETHODCALLTYPE GetOptions() noexcept override;
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** ppDevice) noexcept override;
    HRESULT STDMETHODCALLTYPE CloneMeshFVF(DWORD Options, DWORD FVF, IDirect3DDevice8* pD3DDevice,
                                           ID3DXMesh** ppCloneMesh) noexcept override;
    HRESULT STDMETHODCALLTYPE CloneMesh(DWORD Options, const DWORD* pDeclaration, IDirect3DDevice8* pD3DDevice,
                                        ID3DXMesh** ppCloneMesh) noexcept override;
    HRESULT STDMETHODCALLTYPE GetVertexBuffer(IDirect3DVertexBuffer8** ppVB) noexcept override;
    HRESULT STDMETHODCALLTYPE GetIndexBuffer(IDirect3DIndexBuffer8** ppIB) noexcept override;
    HRESULT STDMETHODCALLTYPE LockVertexBuffer(DWORD Flags, BYTE** ppData) noexcept override;
    HRESULT STDMETHODCALLTYPE UnlockVertexBuffer() noexcept override;
    HRESULT STDMETHODCALLTYPE LockIndexBuffer(DWORD Flags, BYTE** ppData) noexcept override;
    HRESULT STDMETHODCALLTYPE UnlockIndexBuffer() noexcept override;
    HRESULT STDMETHODCALLTYPE GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) noexcept override;
    HRESULT STDMETHODCALLTYPE ConvertPointRepsToAdjacency(const DWORD* pPRep, DWORD* pAdjacency) noexcept override;
    HRESULT STDMETHODCALLTYPE ConvertAdjacencyToPointReps(const DWORD* pAdjacency, DWORD* pPRep) noexcept override;
    HRESULT STDMETHODCALLTYPE GenerateAdjacency(float Epsilon, DWORD* pAdjacency) noexcept override;

    HRESULT STDMETHODCALLTYPE LockAttributeBuffer(DWORD Flags, DWORD** ppData) noexcept override;
    HRESULT STDMETHODCALLTYPE UnlockAttributeBuffer() noexcept override;
    HRESULT STDMETHODCALLTYPE Optimize(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut,
                                       DWORD* pFaceRemap, LPD3DXBUFFER* ppVertexRemap,
                                       ID3DXMesh** ppOptMesh) noexcept override;
    HRESULT STDMETHODCALLTYPE OptimizeInplace(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut,
                                              DWORD* pFaceRemap, LPD3DXBUFFER* ppVertexRemap) noexcept override;

    // Hands out a reference into the mesh, not a copy, so it must not outlive the caller's
    // reference to the mesh. It is not part of ID3DXMesh and needs a D3dxMesh pointer.
    const MeshGeometry& geometry() const { return geometry_; }

private:
    // A constructor has no HRESULT to return, so the steps that can fail on the device are
    // separate methods that do.
    D3dxMesh(IDirect3DDevice8* device, DWORD options, MeshGeometry geometry);
    ~D3dxMesh();

    // Has to succeed before either upload method runs, since those need the buffers to exist.
    HRESULT createBuffers() noexcept;
    HRESULT uploadVertices() noexcept;
    HRESULT uploadIndices() noexcept;
    HRESULT drawRange(DWORD faceStart, DWORD faceCount) noexcept;
    // A template because the Direct3D 8 vertex and index buffer interfaces share no base class
    // that declares Lock. The locked pointer comes in by reference, so the call can update the
    // caller's variable.
    template <typename Buffer>
    HRESULT lockBuffer(Buffer* buffer, BYTE*& locked, DWORD flags, BYTE** ppData) noexcept;

    // Starts at 1, so whoever receives a new mesh already owns one reference and must not add
    // another for itself.
    std::atomic<ULONG> references_{1};
    IDirect3DDevice8* device_;
    DWORD options_;
    MeshGeometry geometry_;
    // Null until created, which lets a mesh whose creation stopped halfway be told from a complete
    // one.
    IDirect3DVertexBuffer8* vertexBuffer_ = nullptr;
    IDirect3DIndexBuffer8* indexBuffer_ = nullptr;
    bool index32_ = false;
    BYTE* lockedVertices_ = nullptr;
    BYTE* lockedIndices_ = nullptr;
    bool attributesLocked_ = false;
    bool tableValid_ = true;
    // The flags of the last OptimizeInplace while nothing has changed the mesh since: the
    // same optimisation again is then a no-op (the brick mesh is optimised once per brick).
    DWORD optimizedWith_ = 0;
};

}  // namespace d3dx
