// The generated meshes loaded through the real D3DX loader: positions, normals, faces and subsets.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/d3dx/fake_device.h"

// Loads a mesh from the run directory through D3DX and keeps plain copies of its geometry for
// tests to measure. A test calls load first; it fills the arrays and the subset table, which
// wrongWay and the tests then read without locking buffers. The mesh stays open for further calls,
// and TearDown releases it before the device goes.
inline std::string runFile(const std::string& name) { return std::string(ZANDOR_RUN_DIRECTORY) + "/" + name; }

struct Vec {
    float x, y, z;
};

class GeneratedMesh : public FakeDevice {
protected:
    // Expects mesh to be null or already released. A failed ASSERT leaves only this function, so
    // the calling test carries on.
    void load(const std::string& model) {
        std::string path = runFile(model);
        ASSERT_EQ(D3DXLoadMeshFromX(path.data(), D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, &mesh), D3D_OK)
            << model;
        BYTE* data = nullptr;
        ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data), D3D_OK);
        positions.resize(mesh->GetNumVertices());
        normals.resize(mesh->GetNumVertices());
        for (size_t v = 0; v < positions.size(); ++v) {
            // Each vertex takes 32 bytes: position, normal, then 8 bytes not copied. Vertex 2 has
            // its position at byte 64 and its normal at 76.
            std::memcpy(&positions[v], data + 32 * v, 12);
            std::memcpy(&normals[v], data + 32 * v + 12, 12);
        }
        mesh->UnlockVertexBuffer();
        BYTE* index = nullptr;
        ASSERT_EQ(mesh->LockIndexBuffer(D3DLOCK_READONLY, &index), D3D_OK);
        indices.resize(3 * mesh->GetNumFaces());
        for (size_t i = 0; i < indices.size(); ++i) {
            WORD w;
            std::memcpy(&w, index + 2 * i, 2);
            indices[i] = w;
        }
        mesh->UnlockIndexBuffer();
        DWORD size = 0;
        // With no array the call only reports the number of subsets, which sizes the table for the
        // second call.
        mesh->GetAttributeTable(nullptr, &size);
        table.resize(size);
        mesh->GetAttributeTable(table.data(), &size);
    }
    void TearDown() override {
        if (mesh) {
            EXPECT_EQ(mesh->Release(), 0u);
        }
        FakeDevice::TearDown();
    }
    // Triangles whose winding disagrees with their vertex normals: such a face would be culled
    // where it should show, or show from behind.
    int wrongWay() const {
        int wrong = 0;
        for (size_t t = 0; t < indices.size(); t += 3) {
            const Vec a = positions[indices[t]], b = positions[indices[t + 1]], c = positions[indices[t + 2]];
            const Vec e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
            const Vec n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
            Vec s{0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                const Vec m = normals[indices[t + k]];
                s = {s.x + m.x, s.y + m.y, s.z + m.z};
            }
            // Corners (0,0,0), (0,0,1), (1,0,0) give n = (0,1,0); with normals pointing up the sum
            // is 3, so the face is right. A face without area gives 0 and counts as wrong.
            if (n.x * s.x + n.y * s.y + n.z * s.z <= 0) ++wrong;
        }
        return wrong;
    }
    ID3DXMesh* mesh = nullptr;
    std::vector<Vec> positions, normals;
    std::vector<uint32_t> indices;
    std::vector<D3DXATTRIBUTERANGE> table;
};
