// D3DXLoadMeshFromX and ID3DXMesh on the recording double: the device calls they make.
#include <d3dx8.h>

#include <sys/stat.h>

#include <cstring>

#include "tests/d3dx/data_files.h"
#include "tests/d3dx/fake_device.h"
#include "tests/support/test_folder.h"

namespace {

// Compares the mesh loader's work with the calls recorded by the double and with the contents of
// its buffers. Tests of the loading itself use FakeDevice and release what they load, while tests
// of a loaded mesh use this fixture, whose load() opens a scene and clears the log so that later
// checks see only the mesh's own calls. TearDown releases the mesh before the device, because the
// mesh holds a reference to it and the base class expects the count to reach zero.
class LoadedMesh : public FakeDevice {
protected:
    void load(const std::string& fixture) {
        // Kept in a std::string because the loader is given a writable char pointer, which data()
        // supplies.
        path = dataPath(fixture);
        ASSERT_EQ(D3DXLoadMeshFromX(path.data(), D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, &mesh), D3D_OK);
        ASSERT_EQ(device->BeginScene(), D3D_OK);  // DrawSubset draws, which needs a scene
        fake::clearLog();
    }
    void TearDown() override {
        if (mesh) {
            EXPECT_EQ(mesh->Release(), 0u);
        }
        FakeDevice::TearDown();
    }
    std::string path;
    ID3DXMesh* mesh = nullptr;
};

TEST_F(FakeDevice, LoadingCreatesAndFillsManagedBuffers) {
    std::string path = dataPath("two_subsets.x");
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromX(path.data(), D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, &mesh), D3D_OK);
    // The sizes follow from the file: 8 vertices of 32 bytes make 256, and 6 faces of three 2-byte
    // indices make 36. The order is checked too: both buffers exist before either is filled, and
    // each lock is closed before the next opens.
    EXPECT_EQ(fake::calls(), (std::vector<std::string>{
                                 "dev1.AddRef()",
                                 "CreateVertexBuffer(256,0x00000000,0x00000112,1)",
                                 "CreateIndexBuffer(36,0x00000000,101,1)",
                                 "vb1.Lock(0,256,0x00000000)",
                                 "vb1.Unlock()",
                                 "ib1.Lock(0,36,0x00000000)",
                                 "ib1.Unlock()",
                             }));
    // 274 is 0x112, position, normal and one texture pair: 12 + 12 + 8 = 32 bytes a vertex.
    EXPECT_EQ(mesh->GetFVF(), 274u);
    EXPECT_EQ(mesh->GetNumVertices(), 8u);
    EXPECT_EQ(mesh->GetNumFaces(), 6u);
    // Vertex 5 is (1, 1, 0) with normal (0, 0, -1) and texture (1, 0).
    const std::vector<BYTE> bytes = fake::bufferContents("vb1");
    ASSERT_EQ(bytes.size(), 256u);
    float vertex[8];
    // Vertex 5 starts at byte 160. Copying into floats avoids reading the byte buffer through a
    // float pointer.
    std::memcpy(vertex, bytes.data() + 5 * 32, 32);
    EXPECT_EQ(std::vector<float>(vertex, vertex + 8), (std::vector<float>{1, 1, 0, 0, 0, -1, 1, 0}));
    EXPECT_EQ(mesh->Release(), 0u);
    EXPECT_EQ(fake::liveObjects(), (std::vector<std::string>{"d3d1", "dev1"})) << "buffers freed with the mesh";
}

// A subset id and the exact device calls its drawing must make, in order.
struct SubsetRow {
    const char* name;
    DWORD attribute;
    std::vector<std::string> calls;
};

TEST_F(LoadedMesh, DrawSubsetDrawsOnlyItsFaces) {
    load("two_subsets.x");
    // The numbers after the primitive type are lowest vertex, vertex count, first index and face
    // count. Id 1 comes after the four faces of id 0, so it starts at index 4 * 3 = 12 and uses
    // vertices 2 to 7. An id without faces succeeds and does not even set up the streams.
    const SubsetRow rows[] = {
        {"first id draws from index 0", 0,
         {"SetVertexShader(0x00000112)", "SetStreamSource(0,vb1,32)", "SetIndices(ib1,0)",
          "DrawIndexedPrimitive(D3DPT_TRIANGLELIST,0,7,0,4)"}},
        {"second id starts after the first id's faces", 1,
         {"SetVertexShader(0x00000112)", "SetStreamSource(0,vb1,32)", "SetIndices(ib1,0)",
          "DrawIndexedPrimitive(D3DPT_TRIANGLELIST,2,6,12,2)"}},
        {"id with no faces draws nothing", 7, {}},
    };
    for (const SubsetRow& row : rows) {
        SCOPED_TRACE(row.name);
        fake::clearLog();
        EXPECT_EQ(mesh->DrawSubset(row.attribute), D3D_OK);
        EXPECT_EQ(fake::calls(), row.calls);
    }
}

TEST_F(LoadedMesh, DrawSubsetPassesOnTheFirstDeviceFailure) {
    load("two_subsets.x");
    // SetIndices is the last call before the draw, so this shows both that its error code comes
    // back unchanged and that nothing is drawn with the wrong indices.
    fake::setResult("SetIndices", 1, D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh->DrawSubset(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(fake::callsMatching({"DrawIndexedPrimitive"}), std::vector<std::string>{});
}

TEST_F(LoadedMesh, AttributeEditsDrawEachRunUntilTheNextSort) {
    load("two_subsets.x");
    DWORD* attributes = nullptr;
    ASSERT_EQ(mesh->LockAttributeBuffer(0, &attributes), D3D_OK);
    // This splits id 1 into two runs: face 1 alone, starting at index 3, and faces 4 and 5,
    // starting at index 12. Hence the two draws expected below.
    attributes[1] = 1;  // faces now read 0 1 0 0 1 1
    ASSERT_EQ(mesh->UnlockAttributeBuffer(), D3D_OK);
    // Starts at a value the table cannot have, so that 0 proves the call wrote it.
    DWORD size = 99;
    EXPECT_EQ(mesh->GetAttributeTable(nullptr, &size), D3D_OK);
    EXPECT_EQ(size, 0u) << "the table is stale after an edit";
    fake::clearLog();
    EXPECT_EQ(mesh->DrawSubset(1), D3D_OK);
    EXPECT_EQ(fake::callsMatching({"DrawIndexedPrimitive"}),
              (std::vector<std::string>{"DrawIndexedPrimitive(D3DPT_TRIANGLELIST,0,6,3,1)",
                                        "DrawIndexedPrimitive(D3DPT_TRIANGLELIST,2,6,12,2)"}));
    // Sorting brings the three faces of id 1 together and rebuilds the table, so one range per id
    // is enough again.
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(mesh->GetAttributeTable(nullptr, &size), D3D_OK);
    EXPECT_EQ(size, 2u);
    fake::clearLog();
    EXPECT_EQ(mesh->DrawSubset(1), D3D_OK);
    EXPECT_EQ(fake::callsMatching({"DrawIndexedPrimitive"}).size(), 1u) << "one draw for the sorted subset";
}

TEST_F(LoadedMesh, OptimizeKeepsEverySubsetAndRepeatingItChangesNothing) {
    load("frames.x");
    D3DXATTRIBUTERANGE before[4];
    DWORD size = 0;
    mesh->GetAttributeTable(before, &size);
    ASSERT_EQ(size, 2u);
    // The face ranges must survive this. Vertex ranges are left out of the comparison below, as
    // the optimisation may renumber vertices.
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr, nullptr, nullptr),
              D3D_OK);
    D3DXATTRIBUTERANGE after[4];
    mesh->GetAttributeTable(after, &size);
    ASSERT_EQ(size, 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(after[i].AttribId, before[i].AttribId);
        EXPECT_EQ(after[i].FaceStart, before[i].FaceStart);
        EXPECT_EQ(after[i].FaceCount, before[i].FaceCount);
    }
    // Taken after the first optimisation, which may change the buffer; only the repeats must leave
    // it alone.
    const std::vector<BYTE> vertices = fake::bufferContents("vb1");
    fake::clearLog();
    for (int k = 0; k < 89; ++k)
        EXPECT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr, nullptr, nullptr),
                  D3D_OK);
    // An empty log is stricter than equal contents: even a lock that rewrote the same bytes would
    // show up.
    EXPECT_EQ(fake::calls(), std::vector<std::string>{}) << "the same optimisation again touches no buffer";
    EXPECT_EQ(fake::bufferContents("vb1"), vertices);
}

TEST_F(LoadedMesh, CompactDropsDegenerateFacesAndUnusedVertices) {
    // Vertex 1, at (9, 9, 9), is used by no face, and the third face repeats vertex 0, so it has
    // no area. The other two faces use vertices 0, 2, 3 and 4.
    const std::string text =
        "xof 0302txt 0032\nMesh m { 5; 0;0;0;, 9;9;9;, 1;0;0;, 0;1;0;, 1;1;0;; 3; 3;0,2,3;, 3;2,4,3;, 3;0,0,2;; }";
    const std::string file = "compact.x";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string name = file;
    ASSERT_EQ(D3DXLoadMeshFromX(name.data(), D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, &mesh), D3D_OK);
    // Loading alone keeps the unused vertex; only the optimisation removes it.
    ASSERT_EQ(mesh->GetNumVertices(), 5u);
    LPD3DXBUFFER remap = nullptr;
    // Room for one entry per original face. Two faces remain, so only the first two entries are
    // compared.
    DWORD faceRemap[3] = {};
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_COMPACT, nullptr, nullptr, faceRemap, &remap), D3D_OK);
    EXPECT_EQ(mesh->GetNumFaces(), 2u);
    EXPECT_EQ(mesh->GetNumVertices(), 4u) << "the vertex no face uses is gone";
    EXPECT_EQ(std::vector<DWORD>(faceRemap, faceRemap + 2), (std::vector<DWORD>{0, 1}));
    ASSERT_NE(remap, nullptr);
    const DWORD* old = static_cast<const DWORD*>(remap->GetBufferPointer());
    // The position is the new vertex number and the value the old one: new vertex 1 was vertex 2,
    // as old vertex 1 is gone.
    EXPECT_EQ(std::vector<DWORD>(old, old + 4), (std::vector<DWORD>{0, 2, 3, 4}));
    // The caller owns this buffer and must release it; the fixture releases only the mesh.
    remap->Release();
}

TEST_F(FakeDevice, MaterialsAndAdjacencyComeBackInBuffers) {
    std::string path = dataPath("frames.x");
    ID3DXMesh* mesh = nullptr;
    LPD3DXBUFFER materials = nullptr, adjacency = nullptr;
    DWORD count = 0;
    ASSERT_EQ(D3DXLoadMeshFromX(path.data(), D3DXMESH_SYSTEMMEM, device, &adjacency, &materials, &count, &mesh), D3D_OK);
    // Without texture coordinates a vertex takes 24 bytes, so 192 bytes hold 8 vertices, and 24
    // bytes hold the indices of 4 faces. The last number is the pool, which follows the
    // D3DXMESH_SYSTEMMEM flag.
    EXPECT_EQ(fake::callsMatching({"Create"}), (std::vector<std::string>{"CreateVertexBuffer(192,0x00000000,0x00000012,2)",
                                                                         "CreateIndexBuffer(24,0x00000000,101,2)"}));
    // All three materials come back, although the attribute table of the same file has only two
    // ranges in the optimisation test above.
    ASSERT_EQ(count, 3u);
    const auto* entries = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    EXPECT_STREQ(entries[0].pTextureFilename, "brass.bmp");
    EXPECT_EQ(entries[0].MatD3D.Power, 20.0f);
    EXPECT_EQ(entries[0].MatD3D.Diffuse.g, 0.6f);
    EXPECT_EQ(entries[1].pTextureFilename, nullptr);
    EXPECT_EQ(entries[2].MatD3D.Diffuse.b, 1.0f);
    EXPECT_EQ(adjacency->GetBufferSize(), 4u * 3 * sizeof(DWORD));
    const auto* neighbours = static_cast<const DWORD*>(adjacency->GetBufferPointer());
    // Adjacency holds three entries per face, one for each edge, so entry 9 is the first edge of
    // face 3.
    EXPECT_EQ(neighbours[3 * 3], 0xFFFFFFFFu) << "the loose triangle has no neighbour";
    materials->Release();
    adjacency->Release();
    mesh->Release();
}

// One load that must fail, with the code it must return. With a failing device call the file
// itself is valid, so the code must be the one given to the double.
struct LoadFailureRow {
    const char* name;
    std::string file;
    const char* failingCall;  // a device call made to fail, or null
    HRESULT result;
};

TEST_F(FakeDevice, FailedLoadsCreateNothing) {
    // A FIFO nobody writes to: a load that opened it as a file would wait for ever.
    const TestFolder folder{"mesh-load", TestFolder::Enter::no};
    // Named with the .x ending, so that it can be turned down only for what it is and not for its
    // name.
    const std::string fifo = (folder.path() / "block_high.x").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const LoadFailureRow rows[] = {
        {"missing file", dataPath("no_such_file.x"), nullptr, D3DXERR_INVALIDDATA},
        {"a FIFO in place of the file", fifo, nullptr, D3DXERR_INVALIDDATA},
        {"a folder in place of the file", folder.path().string(), nullptr, D3DXERR_INVALIDDATA},
        {"not an .x file", dataPath("../d3dx/CMakeLists.txt"), nullptr, D3DXERR_INVALIDDATA},
        {"vertex buffer refused", dataPath("quad.x"), "CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY},
        {"index buffer refused", dataPath("quad.x"), "CreateIndexBuffer", D3DERR_OUTOFVIDEOMEMORY},
        {"vertex lock refused", dataPath("quad.x"), "Lock", D3DERR_INVALIDCALL},
    };
    // The fixture has already run SetUp for the first row. Later rows rebuild the device by hand,
    // and each TearDown also checks that the failed load left no reference on it.
    bool first = true;
    for (const LoadFailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        std::string path = row.file;
        if (row.failingCall) fake::setResult(row.failingCall, 1, row.result);
        // A non-null start value that is not dereferenced here: it shows that a failed load sets
        // the result to null and does not just leave it.
        ID3DXMesh* mesh = reinterpret_cast<ID3DXMesh*>(1);
        EXPECT_EQ(D3DXLoadMeshFromX(path.data(), D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, &mesh), row.result);
        EXPECT_EQ(mesh, nullptr);
        // Matters most for the later rows: when the index buffer or the lock is refused, the
        // vertex buffer already exists and must be freed.
        EXPECT_EQ(fake::liveObjects(), (std::vector<std::string>{"d3d1", "dev1"}));
    }
}

// Leaves out the file name, the device and the result pointer in turn. The empty log shows that
// the arguments are checked before the device is touched, even by AddRef.
TEST_F(FakeDevice, MissingArgumentsAreInvalidCalls) {
    std::string path = dataPath("quad.x");
    ID3DXMesh* mesh = nullptr;
    EXPECT_EQ(D3DXLoadMeshFromX(nullptr, D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, &mesh), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadMeshFromX(path.data(), D3DXMESH_MANAGED, nullptr, nullptr, nullptr, nullptr, &mesh), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadMeshFromX(path.data(), D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(fake::calls(), std::vector<std::string>{});
}

}  // namespace
