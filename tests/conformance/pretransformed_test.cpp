// Pre-transformed (XYZRHW) vertices: screen pixels with Direct3D's pixel centres at integer
// coordinates, so edges land on exact columns and texel boundaries on pixel centres.
#include "tests/conformance/conformance.h"

#include <cstring>

namespace conformance {
namespace {

class Pretransformed : public DeviceTest {};

struct EdgeRow {
    const char* name;
    float x0, y0, x1, y1;
    std::vector<Probe> probes;  // white inside, black outside
};
const EdgeRow kEdgeRows[] = {
    // The HUD's first cell: x 0..16, y 0..15 covers columns 0..15 and rows 0..14.
    {"HUD cell at the corner", 0, 0, 16, 15,
     {{0, 0, 0xFFFFFF}, {15, 14, 0xFFFFFF}, {16, 7, 0x000000}, {7, 15, 0x000000}}},
    {"whole coordinates", 100, 50, 200, 150,
     {{100, 50, 0xFFFFFF}, {199, 149, 0xFFFFFF}, {99, 50, 0x000000}, {100, 49, 0x000000},
      {200, 149, 0x000000}, {199, 150, 0x000000}}},
    // A pixel is covered when its centre, the integer coordinate, is inside.
    {"edges 0.4 past whole coordinates", 100.4f, 50.4f, 200.4f, 150.4f,
     {{101, 51, 0xFFFFFF}, {200, 150, 0xFFFFFF}, {100, 51, 0x000000}, {101, 50, 0x000000},
      {201, 150, 0x000000}, {200, 151, 0x000000}}},
    {"edges 0.6 before whole coordinates", 99.4f, 49.4f, 199.4f, 149.4f,
     {{100, 50, 0xFFFFFF}, {199, 149, 0xFFFFFF}, {99, 50, 0x000000}, {100, 49, 0x000000},
      {200, 149, 0x000000}, {199, 150, 0x000000}}},
};

TEST_F(Pretransformed, EdgesFollowPixelCentresAtIntegerCoordinates) {
    SKIP_WITHOUT_DEVICE();
    for (const EdgeRow& row : kEdgeRows) {
        SCOPED_TRACE(row.name);
        frame(0x00000000, [&] { drawUp(D3DPT_TRIANGLELIST, colourQuad(row.x0, row.y0, row.x1, row.y1, 0.5f, 0xFFFFFFFF), kColourFvf); });
        expectProbes(shot_, row.probes, 0, row.name);
    }
}

TEST_F(Pretransformed, TexelBoundariesSitOnPixelCentres) {
    SKIP_WITHOUT_DEVICE();
    // 16 texels alternating black and white over 16 pixels: each pixel centre is a texel edge,
    // so linear filtering averages its two neighbours and point filtering picks the right one.
    std::vector<D3DCOLOR> stripes;
    for (int k = 0; k < 16; ++k) stripes.push_back(k % 2 ? 0xFFFFFFFF : 0xFF000000);
    IDirect3DTexture8* texture = imageTexture(16, 1, stripes);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
    frame(0x00FF0000, [&] {
        drawUp(D3DPT_TRIANGLELIST, texturedQuad(368, 0, 384, 15, 0.0f, 0xFFFFFFFF, 0, 0, 1, 1), kTexturedFvf);
    });
    const Readback& shot = shot_;
    // Column 368 is u = 0 exactly: with clamping, texel 0 alone.
    std::vector<Probe> probes = {{368, 7, 0x000000}};
    for (int x = 369; x < 384; ++x) probes.push_back({x, 7, 0x808080});
    expectProbes(shot, probes, 2, "linear across texel edges");
}

TEST_F(Pretransformed, QuadsFromAVertexBufferInEachPoolTheGameUses) {
    SKIP_WITHOUT_DEVICE();
    struct PoolRow {
        const char* name;
        DWORD usage;
        D3DPOOL pool;
        DWORD lock;
    };
    const PoolRow rows[] = {
        {"managed, write-only", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, 0},
        {"system memory, software processing", D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING, D3DPOOL_SYSTEMMEM, 0},
        {"dynamic system memory, discarded", D3DUSAGE_DYNAMIC | D3DUSAGE_SOFTWAREPROCESSING, D3DPOOL_SYSTEMMEM,
         D3DLOCK_DISCARD},
    };
    for (const PoolRow& row : rows) {
        SCOPED_TRACE(row.name);
        IDirect3DVertexBuffer8* buffer = nullptr;
        ASSERT_EQ(device_->CreateVertexBuffer(24 * sizeof(ColourVertex), row.usage, kColourFvf, row.pool, &buffer), D3D_OK);
        keep(buffer);
        // Two quads, the second drawn from vertex 6 on, as the HUD draws from offsets.
        std::vector<ColourVertex> quads = colourQuad(40, 40, 120, 120, 0.5f, 0xFF00FF00);
        std::vector<ColourVertex> second = colourQuad(200, 40, 280, 120, 0.5f, 0xFF0000FF);
        quads.insert(quads.end(), second.begin(), second.end());
        for (int pass = 0; pass < 2; ++pass) {  // the second Lock rewrites what the first wrote
            BYTE* data = nullptr;
            ASSERT_EQ(buffer->Lock(0, 0, &data, row.lock), D3D_OK);
            std::memcpy(data, quads.data(), quads.size() * sizeof(ColourVertex));
            ASSERT_EQ(buffer->Unlock(), D3D_OK);
            if (pass == 0) for (ColourVertex& v : quads) v.colour ^= 0x00FFFFFF;  // green -> magenta etc.
        }
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetStreamSource(0, buffer, sizeof(ColourVertex)), D3D_OK);
            ASSERT_EQ(device_->SetVertexShader(kColourFvf), D3D_OK);
            ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 6, 2), D3D_OK);
        });
        expectProbes(shot_, {{240, 80, 0xFFFF00}, {80, 80, 0x000000}}, 0, row.name);
    }
}


TEST_F(Pretransformed, IndexedDrawsAddTheBaseVertexAndStartAtTheirIndex) {
    SKIP_WITHOUT_DEVICE();
    // Vertices 0-3 a green square on the left, 4-7 a blue one on the right; the same six
    // indices twice, for 16-bit and 32-bit index buffers.
    auto corners = [](float x0, float x1, D3DCOLOR c) {
        return std::vector<ColourVertex>{{x0, 100, 0.5f, 1, c}, {x1, 100, 0.5f, 1, c}, {x1, 300, 0.5f, 1, c},
                                         {x0, 300, 0.5f, 1, c}};
    };
    std::vector<ColourVertex> vertices = corners(50, 250, 0xFF00FF00);
    std::vector<ColourVertex> right = corners(350, 550, 0xFF0000FF);
    vertices.insert(vertices.end(), right.begin(), right.end());
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(UINT(vertices.size() * sizeof(ColourVertex)), D3DUSAGE_WRITEONLY, kColourFvf,
                                          D3DPOOL_MANAGED, &vb),
              D3D_OK);
    keep(vb);
    BYTE* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(ColourVertex));
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    const DWORD quad[] = {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3};
    struct IndexRow {
        const char* name;
        D3DFORMAT format;
        UINT base, start;
        D3DCOLOR left, right;
    };
    const IndexRow rows[] = {
        {"16-bit indices from index 6 over base vertex 4", D3DFMT_INDEX16, 4, 6, 0x000000, 0x0000FF},
        {"32-bit indices from index 0 over base vertex 0", D3DFMT_INDEX32, 0, 0, 0x00FF00, 0x000000},
    };
    for (const IndexRow& row : rows) {
        SCOPED_TRACE(row.name);
        UINT size = row.format == D3DFMT_INDEX32 ? 4 : 2;
        IDirect3DIndexBuffer8* ib = nullptr;
        ASSERT_EQ(device_->CreateIndexBuffer(12 * size, D3DUSAGE_WRITEONLY, row.format, D3DPOOL_MANAGED, &ib), D3D_OK);
        keep(ib);
        ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
        for (int k = 0; k < 12; ++k) {
            if (size == 4) reinterpret_cast<DWORD*>(data)[k] = quad[k];
            else reinterpret_cast<WORD*>(data)[k] = WORD(quad[k]);
        }
        ASSERT_EQ(ib->Unlock(), D3D_OK);
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetStreamSource(0, vb, sizeof(ColourVertex)), D3D_OK);
            ASSERT_EQ(device_->SetIndices(ib, row.base), D3D_OK);
            ASSERT_EQ(device_->SetVertexShader(kColourFvf), D3D_OK);
            ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, row.start, 2), D3D_OK);
        });
        expectProbes(shot_, {{150, 200, row.left}, {450, 200, row.right}}, 0, row.name);
    }
}

}  // namespace
}  // namespace conformance
