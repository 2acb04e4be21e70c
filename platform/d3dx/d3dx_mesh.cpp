// ID3DXMesh on the Direct3D 8 interfaces.
#include "platform/d3dx/d3dx_mesh.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>

#include "platform/d3dx/d3dx_buffer.h"
#include "platform/d3dx/unsupported.h"

namespace d3dx {
namespace {

// Implements a triangle mesh that keeps its data twice: geometry_ in system memory, which analysis
// and optimisation work on, and a vertex and an index buffer of the device, which drawing uses.
// create builds both or nothing; the vertex and index Unlock methods copy edits back into
// geometry_, and OptimizeInplace changes geometry_ and uploads it again. tableValid_ decides
// whether DrawSubset goes by the attribute table or scans the faces, and optimizedWith_ remembers
// the last optimisation until a writable lock resets it. Locks must be closed before optimising.
DWORD bufferUsage(DWORD options, DWORD writeOnly, DWORD dynamic, DWORD software) {
    DWORD usage = 0;
    if (options & writeOnly) usage |= D3DUSAGE_WRITEONLY;
    if (options & dynamic) usage |= D3DUSAGE_DYNAMIC;
    if (options & software) usage |= D3DUSAGE_SOFTWAREPROCESSING;
    if (options & D3DXMESH_DONOTCLIP) usage |= D3DUSAGE_DONOTCLIP;
    if (options & D3DXMESH_POINTS) usage |= D3DUSAGE_POINTS;
    if (options & D3DXMESH_RTPATCHES) usage |= D3DUSAGE_RTPATCHES;
    if (options & D3DXMESH_NPATCHES) usage |= D3DUSAGE_NPATCHES;
    return usage;
}

D3DPOOL bufferPool(DWORD options, DWORD systemMemory, DWORD managed) {
    if (options & systemMemory) return D3DPOOL_SYSTEMMEM;
    if (options & managed) return D3DPOOL_MANAGED;
    return D3DPOOL_DEFAULT;
}

template <typename T>
void release(T*& object) {
    // Null is accepted because a mesh whose buffer creation failed is destroyed with one or both
    // pointers null.
    if (object) object->Release();
    object = nullptr;
}

}  // namespace

D3dxMesh::D3dxMesh(IDirect3DDevice8* device, DWORD options, MeshGeometry geometry)
    : device_(device), options_(options), geometry_(std::move(geometry)) {
    // The mesh holds its own reference to the device for its whole life; the destructor gives it
    // back after the buffers.
    device_->AddRef();
    // Set before the buffers exist and must not change afterwards, since createBuffers, the
    // uploads and the index unlock derive their element size from it. 65535 vertices still use
    // 16-bit indices; 65536 switch to 32-bit even when the caller did not ask for it.
    index32_ = (options & D3DXMESH_32BIT) != 0 || geometry_.vertexCount() > 0xFFFFu;
}

D3dxMesh::~D3dxMesh() {
    release(indexBuffer_);
    release(vertexBuffer_);
    device_->Release();
}

HRESULT D3dxMesh::create(IDirect3DDevice8* device, DWORD options, MeshGeometry geometry, D3dxMesh** out) noexcept {
    *out = nullptr;
    D3dxMesh* mesh = nullptr;
    try {
        mesh = new D3dxMesh(device, options, std::move(geometry));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    HRESULT result = mesh->createBuffers();
    if (SUCCEEDED(result)) result = mesh->uploadVertices();
    if (SUCCEEDED(result)) result = mesh->uploadIndices();
    if (FAILED(result)) {
        // Release runs the destructor, which frees whatever buffers were already made and the
        // device reference.
        mesh->Release();
        return result;
    }
    *out = mesh;
    return D3D_OK;
}

HRESULT D3dxMesh::createBuffers() noexcept {
    const UINT vertexBytes = static_cast<UINT>(geometry_.vertices.size());
    const UINT indexBytes = static_cast<UINT>(geometry_.indices.size() * (index32_ ? 4 : 2));
    HRESULT result = device_->CreateVertexBuffer(
        vertexBytes, bufferUsage(options_, D3DXMESH_VB_WRITEONLY, D3DXMESH_VB_DYNAMIC, D3DXMESH_VB_SOFTWAREPROCESSING),
        geometry_.fvf, bufferPool(options_, D3DXMESH_VB_SYSTEMMEM, D3DXMESH_VB_MANAGED), &vertexBuffer_);
    if (FAILED(result)) {
        // Nulled so that the destructor does not release a pointer left by a failed call.
        vertexBuffer_ = nullptr;
        return result;
    }
    result = device_->CreateIndexBuffer(
        indexBytes, bufferUsage(options_, D3DXMESH_IB_WRITEONLY, D3DXMESH_IB_DYNAMIC, D3DXMESH_IB_SOFTWAREPROCESSING),
        index32_ ? D3DFMT_INDEX32 : D3DFMT_INDEX16, bufferPool(options_, D3DXMESH_IB_SYSTEMMEM, D3DXMESH_IB_MANAGED),
        &indexBuffer_);
    if (FAILED(result)) indexBuffer_ = nullptr;
    return result;
}

HRESULT D3dxMesh::uploadVertices() noexcept {
    BYTE* data = nullptr;
    const UINT size = static_cast<UINT>(geometry_.vertices.size());
    const HRESULT result = vertexBuffer_->Lock(0, size, &data, 0);
    if (FAILED(result)) return result;
    // Success without a pointer is treated as failure, after an Unlock that balances the Lock.
    if (!data) {
        vertexBuffer_->Unlock();
        return D3DERR_INVALIDCALL;
    }
    std::memcpy(data, geometry_.vertices.data(), size);
    return vertexBuffer_->Unlock();
}

HRESULT D3dxMesh::uploadIndices() noexcept {
    BYTE* data = nullptr;
    const UINT size = static_cast<UINT>(geometry_.indices.size() * (index32_ ? 4 : 2));
    const HRESULT result = indexBuffer_->Lock(0, size, &data, 0);
    if (FAILED(result)) return result;
    if (!data) {
        indexBuffer_->Unlock();
        return D3DERR_INVALIDCALL;
    }
    if (index32_) {
        std::memcpy(data, geometry_.indices.data(), size);
    } else {
        for (size_t i = 0; i < geometry_.indices.size(); ++i) {
            // Lossless as long as indices stay below the vertex count, which is at most 65535 when
            // index32_ is false.
            const WORD index = static_cast<WORD>(geometry_.indices[i]);
            std::memcpy(data + 2 * i, &index, 2);
        }
    }
    return indexBuffer_->Unlock();
}

template <typename Buffer>
HRESULT D3dxMesh::lockBuffer(Buffer* buffer, BYTE*& locked, DWORD flags, BYTE** ppData) noexcept {
    // The stored pointer doubles as the lock flag, so a second lock is refused until the matching
    // Unlock clears it.
    if (!ppData || locked) return D3DERR_INVALIDCALL;
    const HRESULT result = buffer->Lock(0, 0, ppData, flags);
    if (SUCCEEDED(result)) {
        locked = *ppData;
        // Writing may undo the optimised order, so the next OptimizeInplace has to do its work
        // again.
        if (!(flags & D3DLOCK_READONLY)) optimizedWith_ = 0;
    }
    return result;
}

HRESULT D3dxMesh::QueryInterface(REFIID, void** ppvObj) noexcept {
    if (ppvObj) *ppvObj = nullptr;
    return E_NOINTERFACE;
}

ULONG D3dxMesh::AddRef() noexcept { return ++references_; }

ULONG D3dxMesh::Release() noexcept {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT D3dxMesh::drawRange(DWORD faceStart, DWORD faceCount) noexcept {
    uint32_t low = 0xFFFFFFFFu, high = 0;
    // The runtime wants the span of vertices the faces touch: indices 4, 7, 5 give low 4 and a
    // count of 4. faceCount must be at least 1, or low and high keep their start values and the
    // span is meaningless; DrawSubset passes runs of one face or more.
    for (DWORD i = 3 * faceStart; i < 3 * (faceStart + faceCount); ++i) {
        low = std::min(low, geometry_.indices[i]);
        high = std::max(high, geometry_.indices[i]);
    }
    return device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, low, high - low + 1, 3 * faceStart, faceCount);
}

HRESULT D3dxMesh::DrawSubset(DWORD AttribId) noexcept {
    const D3DXATTRIBUTERANGE* range = nullptr;
    if (tableValid_) {
        for (const D3DXATTRIBUTERANGE& entry : geometry_.table)
            if (entry.AttribId == AttribId && entry.FaceCount > 0) range = &entry;
        if (!range) return D3D_OK;
    } else if (std::find(geometry_.attributes.begin(), geometry_.attributes.end(), AttribId) ==
               geometry_.attributes.end()) {
        return D3D_OK;
    }
    // In Direct3D 8 an FVF code serves as the handle of a fixed-function vertex shader. The
    // shader, stream and indices set here stay set on the device after the draw.
    HRESULT result = device_->SetVertexShader(geometry_.fvf);
    if (SUCCEEDED(result)) result = device_->SetStreamSource(0, vertexBuffer_, geometry_.stride);
    if (SUCCEEDED(result)) result = device_->SetIndices(indexBuffer_, 0);
    if (FAILED(result)) return result;
    if (range)
        return device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, range->VertexStart, range->VertexCount,
                                             3 * range->FaceStart, range->FaceCount);
    // Without a valid table: every run of consecutive faces with this id.
    const DWORD faces = geometry_.faceCount();
    // Attributes 0, 1, 1, 0, 1 with id 1 give two draws: faces 1 to 2, then face 4. After a draw f
    // jumps to the end of the run.
    for (DWORD f = 0; f < faces;) {
        if (geometry_.attributes[f] != AttribId) {
            ++f;
            continue;
        }
        DWORD end = f;
        while (end < faces && geometry_.attributes[end] == AttribId) ++end;
        result = drawRange(f, end - f);
        if (FAILED(result)) return result;
        f = end;
    }
    return D3D_OK;
}

DWORD D3dxMesh::GetNumFaces() noexcept { return geometry_.faceCount(); }
DWORD D3dxMesh::GetNumVertices() noexcept { return geometry_.vertexCount(); }
DWORD D3dxMesh::GetFVF() noexcept { return geometry_.fvf; }
DWORD D3dxMesh::GetOptions() noexcept { return options_; }

HRESULT D3dxMesh::GetDeclaration(DWORD*) noexcept { return unsupported("ID3DXMesh::GetDeclaration"); }

HRESULT D3dxMesh::GetDevice(IDirect3DDevice8** ppDevice) noexcept {
    if (!ppDevice) return D3DERR_INVALIDCALL;
    // The caller receives a reference of its own and has to release it.
    device_->AddRef();
    *ppDevice = device_;
    return D3D_OK;
}

HRESULT D3dxMesh::CloneMeshFVF(DWORD Options, DWORD FVF, IDirect3DDevice8* pD3DDevice,
                               ID3DXMesh** ppCloneMesh) noexcept {
    if (!ppCloneMesh || !pD3DDevice) return D3DERR_INVALIDCALL;
    *ppCloneMesh = nullptr;
    if (FVF != geometry_.fvf) return unsupported("ID3DXMesh::CloneMeshFVF to another vertex format");
    try {
        D3dxMesh* clone = nullptr;
        // geometry_ is copied into the by-value parameter before create is entered, so a failed
        // copy throws here and not inside the noexcept function; this is what the catch below is
        // for.
        const HRESULT result = create(pD3DDevice, Options, geometry_, &clone);
        if (SUCCEEDED(result)) {
            // The table itself travels inside geometry_, but its validity is kept by the mesh and
            // has to be carried over.
            clone->tableValid_ = tableValid_;
            *ppCloneMesh = clone;
        }
        return result;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT D3dxMesh::CloneMesh(DWORD, const DWORD*, IDirect3DDevice8*, ID3DXMesh** ppCloneMesh) noexcept {
    if (ppCloneMesh) *ppCloneMesh = nullptr;
    return unsupported("ID3DXMesh::CloneMesh");
}

HRESULT D3dxMesh::GetVertexBuffer(IDirect3DVertexBuffer8** ppVB) noexcept {
    if (!ppVB) return D3DERR_INVALIDCALL;
    vertexBuffer_->AddRef();
    *ppVB = vertexBuffer_;
    return D3D_OK;
}

HRESULT D3dxMesh::GetIndexBuffer(IDirect3DIndexBuffer8** ppIB) noexcept {
    if (!ppIB) return D3DERR_INVALIDCALL;
    indexBuffer_->AddRef();
    *ppIB = indexBuffer_;
    return D3D_OK;
}

HRESULT D3dxMesh::LockVertexBuffer(DWORD Flags, BYTE** ppData) noexcept {
    return lockBuffer(vertexBuffer_, lockedVertices_, Flags, ppData);
}

HRESULT D3dxMesh::UnlockVertexBuffer() noexcept {
    if (!lockedVertices_) return D3DERR_INVALIDCALL;
    // Keep our copy in step with what the caller may have written.
    std::memcpy(geometry_.vertices.data(), lockedVertices_, geometry_.vertices.size());
    lockedVertices_ = nullptr;
    // The locked pointer is dead after this call, which is why the copy comes first.
    return vertexBuffer_->Unlock();
}

HRESULT D3dxMesh::LockIndexBuffer(DWORD Flags, BYTE** ppData) noexcept {
    return lockBuffer(indexBuffer_, lockedIndices_, Flags, ppData);
}

HRESULT D3dxMesh::UnlockIndexBuffer() noexcept {
    if (!lockedIndices_) return D3DERR_INVALIDCALL;
    const uint32_t vertexCount = geometry_.vertexCount();
    // Widens each index to 32 bits, the form geometry_ keeps, while the buffer is still locked, so
    // a refused index can be put back there and the two copies agree. With 4 vertices an edit to 9
    // falls back to the previous index while valid edits stay.
    for (size_t i = 0; i < geometry_.indices.size(); ++i) {
        uint32_t index = 0;
        if (index32_) {
            std::memcpy(&index, lockedIndices_ + 4 * i, 4);
        } else {
            WORD small = 0;
            std::memcpy(&small, lockedIndices_ + 2 * i, 2);
            index = small;
        }
        // An index past the vertices would make the table and the optimiser read outside
        // them; such an edit is refused and the old index written back.
        if (index >= vertexCount) {
            index = geometry_.indices[i];
            if (index32_) {
                std::memcpy(lockedIndices_ + 4 * i, &index, 4);
            } else {
                const WORD small = static_cast<WORD>(index);
                std::memcpy(lockedIndices_ + 2 * i, &small, 2);
            }
        }
        geometry_.indices[i] = index;
    }
    lockedIndices_ = nullptr;
    // The table's vertex ranges follow from the indices, so an edit can make them wrong; the face
    // ranges come from the attributes, which this lock does not touch.
    if (tableValid_) buildAttributeTable(geometry_);
    return indexBuffer_->Unlock();
}

HRESULT D3dxMesh::GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) noexcept {
    // An invalid table is reported as empty and nothing is copied. A caller can ask for the size
    // with a null pAttribTable first and then pass an array of that many entries.
    const DWORD size = tableValid_ ? static_cast<DWORD>(geometry_.table.size()) : 0;
    if (pAttribTableSize) *pAttribTableSize = size;
    if (pAttribTable) std::copy_n(geometry_.table.begin(), size, pAttribTable);
    return D3D_OK;
}

HRESULT D3dxMesh::ConvertPointRepsToAdjacency(const DWORD* pPRep, DWORD* pAdjacency) noexcept {
    if (!pAdjacency) return D3DERR_INVALIDCALL;
    try {
        // Works on a copy so that the caller's representatives do not replace the mesh's own.
        MeshGeometry copy = geometry_;
        if (pPRep) {
            for (uint32_t v = 0; v < copy.vertexCount(); ++v) {
                if (pPRep[v] >= copy.vertexCount()) return D3DERR_INVALIDCALL;
                copy.pointReps[v] = pPRep[v];
            }
        } else {
            std::iota(copy.pointReps.begin(), copy.pointReps.end(), 0u);
        }
        const std::vector<DWORD> result = adjacency(copy);
        std::copy(result.begin(), result.end(), pAdjacency);
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT D3dxMesh::ConvertAdjacencyToPointReps(const DWORD*, DWORD* pPRep) noexcept {
    (void)pPRep;
    return unsupported("ID3DXMesh::ConvertAdjacencyToPointReps");
}

HRESULT D3dxMesh::GenerateAdjacency(float Epsilon, DWORD* pAdjacency) noexcept {
    if (!pAdjacency || Epsilon < 0.0f) return D3DERR_INVALIDCALL;
    try {
        // Vertices whose positions lie within Epsilon on every axis share a representative,
        // found by a sweep over the vertices sorted by x.
        MeshGeometry copy = geometry_;
        const uint32_t count = copy.vertexCount();
        // Takes the position as three floats at the start of the vertex; memcpy because the
        // vertices are stored as raw bytes.
        const auto position = [&](uint32_t v, int axis) {
            float value;
            std::memcpy(&value, copy.vertices.data() + static_cast<size_t>(v) * copy.stride + 4 * axis, 4);
            return value;
        };
        std::vector<uint32_t> order(count);
        std::iota(order.begin(), order.end(), 0u);
        // Sorted by x, the candidates for a vertex lie directly before it in order; equal x values
        // keep their index order.
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return position(a, 0) < position(b, 0); });
        std::iota(copy.pointReps.begin(), copy.pointReps.end(), 0u);
        for (size_t i = 0; i < order.size(); ++i) {
            const uint32_t v = order[i];
            for (size_t j = i; j-- > 0;) {
                const uint32_t w = order[j];
                // Further back x does not grow again, so the search can stop. With Epsilon 0.1 and
                // x values 1.0, 1.05 and 1.3, the vertex at 1.3 stops at 1.05 and does not look at
                // 1.0.
                if (position(v, 0) - position(w, 0) > Epsilon) break;
                if (std::abs(position(v, 1) - position(w, 1)) <= Epsilon &&
                    std::abs(position(v, 2) - position(w, 2)) <= Epsilon)
                    copy.pointReps[v] = std::min(copy.pointReps[v], copy.pointReps[w]);
            }
        }
        const std::vector<DWORD> result = adjacency(copy);
        std::copy(result.begin(), result.end(), pAdjacency);
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT D3dxMesh::LockAttributeBuffer(DWORD Flags, DWORD** ppData) noexcept {
    if (!ppData || attributesLocked_) return D3DERR_INVALIDCALL;
    // The caller gets geometry_.attributes itself, there being no device buffer for them, so edits
    // take effect at once and the unlock has nothing to copy.
    attributesLocked_ = true;
    *ppData = geometry_.attributes.data();
    // The caller may regroup faces at will, so the table is given up at once and DrawSubset scans
    // for runs until OptimizeInplace marks the table valid again.
    if (!(Flags & D3DLOCK_READONLY)) {
        tableValid_ = false;
        optimizedWith_ = 0;
    }
    return D3D_OK;
}

HRESULT D3dxMesh::UnlockAttributeBuffer() noexcept {
    if (!attributesLocked_) return D3DERR_INVALIDCALL;
    attributesLocked_ = false;
    return D3D_OK;
}

HRESULT D3dxMesh::Optimize(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                           LPD3DXBUFFER* ppVertexRemap, ID3DXMesh** ppOptMesh) noexcept {
    if (!ppOptMesh) return D3DERR_INVALIDCALL;
    *ppOptMesh = nullptr;
    ID3DXMesh* copy = nullptr;
    HRESULT result = CloneMeshFVF(options_, geometry_.fvf, device_, &copy);
    if (FAILED(result)) return result;
    result = copy->OptimizeInplace(Flags, pAdjacencyIn, pAdjacencyOut, pFaceRemap, ppVertexRemap);
    if (FAILED(result)) {
        copy->Release();
        return result;
    }
    *ppOptMesh = copy;
    return D3D_OK;
}

HRESULT D3dxMesh::OptimizeInplace(DWORD Flags, const DWORD*, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                                  LPD3DXBUFFER* ppVertexRemap) noexcept {
    if (ppVertexRemap) *ppVertexRemap = nullptr;
    // An open lock would leave the caller with a pointer into data that is about to be rearranged,
    // and the uploads need to lock the same buffers themselves.
    if (lockedVertices_ || lockedIndices_ || attributesLocked_) return D3DERR_INVALIDCALL;
    if ((Flags & D3DXMESHOPT_VERTEXCACHE) && (Flags & D3DXMESHOPT_STRIPREORDER)) return D3DERR_INVALIDCALL;
    try {
        // The remaps and the adjacency are not stored, so a caller who wants one forces a full run
        // even with the same Flags.
        const bool wanted = pAdjacencyOut || pFaceRemap || ppVertexRemap;
        // 0 marks a mesh with no optimisation on record, so Flags of 0 must not match it.
        if (Flags == optimizedWith_ && Flags != 0 && !wanted) return D3D_OK;
        std::vector<uint32_t> faceRemap, vertexRemap;
        optimizeGeometry(geometry_, Flags, &faceRemap, &vertexRemap);
        // Just these three flags make the table count as valid; with others tableValid_ stays as
        // it was.
        if (Flags & (D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER)) tableValid_ = true;
        // Compaction may shrink the buffers; the old ones stay, only their start is used.
        HRESULT result = uploadVertices();
        if (SUCCEEDED(result)) result = uploadIndices();
        if (FAILED(result)) return result;
        optimizedWith_ = Flags;
        if (pFaceRemap) std::copy(faceRemap.begin(), faceRemap.end(), pFaceRemap);
        // Computed from the optimised geometry, so the faces are numbered in their new order; the
        // caller's input adjacency plays no part.
        if (pAdjacencyOut) {
            const std::vector<DWORD> result = adjacency(geometry_);
            std::copy(result.begin(), result.end(), pAdjacencyOut);
        }
        if (ppVertexRemap) {
            // Holds 4 bytes per entry and comes with one reference, which passes to the caller.
            D3dxBuffer* buffer = newBuffer(vertexRemap.data(), vertexRemap.size() * sizeof(uint32_t));
            if (!buffer) return E_OUTOFMEMORY;
            *ppVertexRemap = buffer;
        }
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace d3dx
