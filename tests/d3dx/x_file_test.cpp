// The .x reader and mesh building: what each fixture becomes, and every way a file can be bad.
#include "platform/d3dx/x_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3dx/mesh_geometry.h"
#include "tests/d3dx/data_files.h"

namespace {

using d3dx::MeshGeometry;
using d3dx::XFile;

// Parses and builds; the reader's or the builder's message, or "" when both succeed.
std::string loadMessage(const std::vector<uint8_t>& bytes, MeshGeometry& geometry) {
    // Parsing comes first because the builder works from the XFile that the reader fills. Both
    // return null on success and a message on failure, so the first failure is the one reported.
    // The reader gets a pointer and a byte count, so nothing marks the end of the text but the
    // count. Returning a std::string lets callers compare the words instead of pointers and ask
    // empty() for success.
    XFile file;
    if (const char* error = d3dx::parseXFile(bytes.data(), bytes.size(), file)) return error;
    if (const char* error = d3dx::buildGeometry(file, geometry)) return error;
    return "";
}

// A failed load is recorded with EXPECT, since gtest's ASSERT cannot be used in a function that
// returns a value. The test then goes on with whatever geometry there is, so tests that read
// vertices ASSERT the vertex count first.
MeshGeometry load(const std::string& fixture) {
    MeshGeometry geometry;
    const std::string message = loadMessage(dataFile(fixture), geometry);
    EXPECT_EQ(message, "") << "loading " << fixture;
    return geometry;
}

// Steps whole strides through the byte buffer and copies out the three floats at the start of the
// vertex. The index is not checked, so it must be below vertexCount().
std::array<float, 3> position(const MeshGeometry& g, uint32_t vertex) {
    std::array<float, 3> p;
    std::memcpy(p.data(), g.vertices.data() + vertex * g.stride, 12);
    return p;
}
// The normal follows the 12 bytes of position. The mesh must have D3DFVF_NORMAL in its format, or
// these bytes belong to something else.
std::array<float, 3> normal(const MeshGeometry& g, uint32_t vertex) {
    std::array<float, 3> n;
    std::memcpy(n.data(), g.vertices.data() + vertex * g.stride + 12, 12);
    return n;
}
// Offset 24 is 12 bytes of position plus 12 of normal. In a mesh of positions and normals alone,
// the offset would land on the next vertex.
std::array<float, 2> texCoord(const MeshGeometry& g, uint32_t vertex) {
    std::array<float, 2> uv;
    std::memcpy(uv.data(), g.vertices.data() + vertex * g.stride + 24, 8);
    return uv;
}

TEST(XFile, QuadBecomesTwoTrianglesWithNormalsTexCoordsAndMaterial) {
    const MeshGeometry g = load("quad.x");
    // 274 is D3DFVF_XYZ (2) + D3DFVF_NORMAL (16) + D3DFVF_TEX1 (256). The stride must match it, 12
    // + 12 + 8 = 32 bytes, because the three helpers above rely on that layout.
    EXPECT_EQ(g.fvf, 274u);
    EXPECT_EQ(g.stride, 32u);
    ASSERT_EQ(g.vertexCount(), 4u);
    // A face with corners 0, 3, 2, 1 fans out from its first corner into (0, 3, 2) and (0, 2, 1),
    // which keeps the winding and shares the diagonal 0-2.
    EXPECT_EQ(g.indices, (std::vector<uint32_t>{0, 3, 2, 0, 2, 1}));
    EXPECT_EQ(g.attributes, (std::vector<DWORD>{0, 0}));
    EXPECT_EQ(position(g, 2), (std::array<float, 3>{1, 1, 0}));
    EXPECT_EQ(normal(g, 3), (std::array<float, 3>{0, 0, -1}));
    EXPECT_EQ(texCoord(g, 1), (std::array<float, 2>{1, 1}));
    EXPECT_EQ(texCoord(g, 3), (std::array<float, 2>{0, 0}));
    ASSERT_EQ(g.materials.size(), 1u);
    // The floats are compared exactly, so the reader has to round a decimal to the same float as
    // the compiler does for the literal.
    EXPECT_EQ(g.materials[0].faceColor, (std::array<float, 4>{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(g.materials[0].power, 8.0f);
    EXPECT_EQ(g.materials[0].specular, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(g.materials[0].emissive, (std::array<float, 3>{0.0f, 0.0f, 0.4f}));
    EXPECT_TRUE(g.materials[0].hasTexture);
    EXPECT_EQ(g.materials[0].textureFilename, "a.bmp");
}

TEST(XFile, FramesTransformMeshesAndMaterialsFollowOnAcrossMeshes) {
    const MeshGeometry g = load("frames.x");
    EXPECT_EQ(g.fvf, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_NORMAL));
    ASSERT_EQ(g.vertexCount(), 8u);
    // Inner moves up by 5, Outer doubles and moves right by 10: (x, y + 5) * 2 + (10, 0).
    EXPECT_EQ(position(g, 0), (std::array<float, 3>{10, 10, 0}));
    // The point (1.5, 1) gives 1.5 * 2 + 10 = 13 and (1 + 5) * 2 = 12. The inner frame has to
    // apply first: the other way round, y would be 1 * 2 + 5 = 7.
    EXPECT_EQ(position(g, 2), (std::array<float, 3>{13, 12, 0}));
    EXPECT_EQ(position(g, 4), (std::array<float, 3>{9, 12, 0}));
    EXPECT_EQ(normal(g, 0), (std::array<float, 3>{0, 0, -1})) << "normals come out of the frames unit length";
    // The loose mesh at the top level stays where it is.
    EXPECT_EQ(position(g, 6), (std::array<float, 3>{0, 1, 0}));
    // The pentagon is a fan from its first corner; the loose triangle uses its second material.
    EXPECT_EQ(g.indices, (std::vector<uint32_t>{0, 4, 3, 0, 3, 2, 0, 2, 1, 5, 6, 7}));
    // Material indices are local to their mesh in the file and are shifted by the materials
    // already collected. The first mesh brought one, so the loose triangle's index 1 becomes 2,
    // just as its vertices 0, 1, 2 became 5, 6, 7.
    EXPECT_EQ(g.attributes, (std::vector<DWORD>{0, 0, 0, 2}));
    ASSERT_EQ(g.materials.size(), 3u);
    EXPECT_EQ(g.materials[0].textureFilename, "brass.bmp") << "the material taken by reference";
    EXPECT_EQ(g.materials[0].power, 20.0f);
    EXPECT_FALSE(g.materials[1].hasTexture);
    EXPECT_EQ(g.materials[2].faceColor, (std::array<float, 4>{0, 0, 1, 1}));
}

TEST(XFile, CornerWithTwoNormalsSplitsIntoTwoVertices) {
    const MeshGeometry g = load("cube_corner.x");
    ASSERT_EQ(g.vertexCount(), 8u) << "six positions, two of them with a second normal";
    // A position keeps its own index for the first normal it is used with, and a further normal
    // adds a vertex at the end. The second face has its corners at positions 4, 5, 1, 0; the last
    // two already carry the other normal, so they become 6 and 7.
    EXPECT_EQ(g.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(position(g, 6), position(g, 1));
    EXPECT_EQ(position(g, 7), position(g, 0));
    EXPECT_EQ(normal(g, 1), (std::array<float, 3>{0, 0, -1}));
    EXPECT_EQ(normal(g, 6), (std::array<float, 3>{-1, 0, 0}));
    EXPECT_EQ(texCoord(g, 6), texCoord(g, 1)) << "texture coordinates belong to the position";
    // Each entry names the vertex that stands for the same position, so the added vertices 6 and 7
    // lead back to 1 and 0. Adjacency depends on this to see across the split.
    EXPECT_EQ(g.pointReps, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 1, 0}));
    EXPECT_EQ(g.materials.size(), 1u) << "no material list: one default material";
    EXPECT_EQ(g.attributes, (std::vector<DWORD>{0, 0, 0, 0}));
}

TEST(XFile, TrianglesAreSortedByAttributeKeepingFileOrder) {
    const MeshGeometry g = load("two_subsets.x");
    EXPECT_EQ(g.attributes, (std::vector<DWORD>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(g.indices, (std::vector<uint32_t>{0, 4, 5, 0, 5, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 3, 2, 7}));
    ASSERT_EQ(g.table.size(), 2u);
    // Flattens a range into a vector, which EXPECT_EQ can compare and print as a whole.
    const auto row = [](const D3DXATTRIBUTERANGE& r) {
        return std::vector<DWORD>{r.AttribId, r.FaceStart, r.FaceCount, r.VertexStart, r.VertexCount};
    };
    // The vertex range runs from the lowest to the highest index used, gaps included. Subset 0
    // uses 0 to 6 without 3 and still counts 7; subset 1 uses 2, 3, 6 and 7, so it starts at 2 and
    // counts 7 - 2 + 1 = 6.
    EXPECT_EQ(row(g.table[0]), (std::vector<DWORD>{0, 0, 4, 0, 7}));
    EXPECT_EQ(row(g.table[1]), (std::vector<DWORD>{1, 4, 2, 2, 6}));
}

TEST(XFile, AdjacencyPairsEdgesThroughSharedPositions) {
    // Slot 3 * face + k holds the face across the edge from corner k to the next corner, or
    // 0xFFFFFFFF where there is none. Triangle (0, 3, 2) meets its neighbour on its third edge,
    // 2-0, and triangle (0, 2, 1) on its first, 0-2.
    EXPECT_EQ(d3dx::adjacency(load("quad.x")), (std::vector<DWORD>{0xFFFFFFFF, 0xFFFFFFFF, 1, 0, 0xFFFFFFFF, 0xFFFFFFFF}));
    // The edge between positions 0 and 1 joins the two faces although their vertices differ.
    const std::vector<DWORD> corner = d3dx::adjacency(load("cube_corner.x"));
    // Face 0 starts with edge 0-1. Face 3 is (4, 6, 7), whose second edge 6-7 stands for positions
    // 1-0, so the two slots name each other.
    EXPECT_EQ(corner[0], 3u);
    EXPECT_EQ(corner[3 * 3 + 1], 0u);
}

// The list is pasted into a mesh of three faces. None of the rows defines a Material object, so an
// index such as 2 is accepted on the strength of the declared count of 3.
struct MaterialListRow {
    const char* name;
    const char* list;
    std::vector<DWORD> attributes;
};

TEST(XFile, MaterialListFillsFacesItDoesNotReach) {
    const MaterialListRow rows[] = {
        {"one index per face", "MeshMaterialList { 3; 3; 2, 0, 1;; }", {0, 1, 2}},
        {"short list: the rest take the last index", "MeshMaterialList { 3; 1; 2;; }", {2, 2, 2}},
        {"empty list: every face takes material 0", "MeshMaterialList { 1; 0;; }", {0, 0, 0}},
        {"long list: the extra indices are ignored", "MeshMaterialList { 2; 5; 1, 1, 0, 1, 1;; }", {0, 1, 1}},
    };
    for (const MaterialListRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = std::string("xof 0302txt 0032\nMesh m { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; "
                                             "3; 3;0,1,2;, 3;0,2,3;, 3;1,2,3;; ") +
                                 row.list + " }";
        MeshGeometry g;
        ASSERT_EQ(loadMessage(bytesOf(text), g), "");
        // Building sorts the faces by attribute, so the expected ids are sorted too: a list of 2,
        // 0, 1 comes out as 0, 1, 2. This checks how many faces take each material, not which face
        // takes it.
        std::vector<DWORD> sorted = row.attributes;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(g.attributes, sorted);
    }
}

// The text is a std::string because one row holds a NUL in its middle and has to give its length:
// eight characters, the NUL and the brace make 10.
struct BadFileRow {
    const char* name;
    std::string text;
    const char* message;
};

// Puts a good header before the body, so that a failure comes from the body.
std::string mesh(const std::string& body) { return "xof 0302txt 0032\n" + body; }
// The mesh is left open on purpose: rows append child objects and then the closing brace. Used as
// it stands, it is the case of the missing brace.
const std::string kTriangle = "Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; ";

// The braces balance, so depth is the one thing wrong before the end. If the depth check were
// lost, the file would fail for holding no triangles instead, and the row would notice the
// different message.
std::string nestedFrames(int depth) {
    std::string text = "xof 0302txt 0032\n";
    for (int i = 0; i < depth; ++i) text += "Frame {\n";
    for (int i = 0; i < depth; ++i) text += "}\n";
    return text;
}

// The wording is part of what is tested, and each text is built to reach one particular check. For
// example, 4294967296 is one more than 32 bits can hold, while 4000000000 fits and has to be
// caught by comparing the count with what is left of the file.
TEST(XFile, MalformedFilesFailWithTheirReason) {
    const BadFileRow rows[] = {
        // The header.
        {"empty", "", "not a DirectX .x file of version 3.2 or 3.3"},
        {"header cut short", "xof 0302tx", "not a DirectX .x file of version 3.2 or 3.3"},
        {"not an .x file", "BM6\x01\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", "not a DirectX .x file of version 3.2 or 3.3"},
        {"unknown version", "xof 0201txt 0032", "not a DirectX .x file of version 3.2 or 3.3"},
        {"binary", "xof 0302bin 0032", "not a text .x file"},
        {"compressed", "xof 0303tzip0032", "not a text .x file"},
        {"unknown float size", "xof 0302txt 0016", "the .x header names an unknown float size"},
        // Nothing to draw.
        {"no objects", mesh(""), "the file holds no triangles"},
        {"only a frame", mesh("Frame f { }"), "the file holds no triangles"},
        {"faces of fewer than three corners", mesh("Mesh m { 2; 0;0;0;, 1;0;0;; 2; 2;0,1;, 1;0;; }"),
         "the file holds no triangles"},
        // Structure.
        {"mesh cut off", mesh("Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1"), "the file ends inside an object"},
        {"mesh without its closing brace", mesh(kTriangle), "the file ends inside an object"},
        {"unknown object cut off", mesh("Unknown { { }"), "the file ends inside an object"},
        {"no brace after the type", mesh("Mesh m 3;"), "expected '{' after an object's type"},
        {"number where an object belongs", mesh("12 { }"), "expected an object name"},
        {"stray character", mesh("Mesh m { @ }"), "unexpected character"},
        {"NUL byte", mesh(std::string("Mesh m {\0}", 10)), "unexpected character"},
        {"string never closed", mesh(kTriangle + "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                                                 "TextureFilename { \"a.bmp; } } } }"),
         "a string runs to the end of the file"},
        {"GUID never closed", mesh("template T { <3D82AB5E-62DA"), "a GUID runs to the end of the file"},
        {"frames nested too deeply", nestedFrames(80), "frames are nested too deeply"},
        // Numbers and counts.
        {"name where a number belongs", mesh("Mesh m { 1; 0;abc;0;; 0;; }"), "expected a number"},
        {"float with two points", mesh("Mesh m { 1; 0;1.2.3;0;; 0;; }"), "a number is not a valid float"},
        {"float out of range", mesh("Mesh m { 1; 0;1e999;0;; 0;; }"), "a number is not a valid float"},
        {"negative count", mesh("Mesh m { -3; 0;0;0;; }"), "a count is not a non-negative integer"},
        {"count written as a float", mesh("Mesh m { 3.0; 0;0;0;; }"), "a count is not a non-negative integer"},
        {"count past 32 bits", mesh("Mesh m { 4294967296; }"), "a count is not a non-negative integer"},
        {"vertex count the file cannot hold", mesh("Mesh m { 4000000000; 0;0;0;; }"),
         "a count is larger than the rest of the file can hold"},
        {"face corner count the file cannot hold", mesh("Mesh m { 1; 0;0;0;; 1; 3000000000; 0; }"),
         "a count is larger than the rest of the file can hold"},
        // Indices.
        {"face past the vertices", mesh("Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"),
         "a face uses a vertex past the mesh's vertex count"},
        {"normals for other faces", mesh(kTriangle + "MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; } }"),
         "MeshNormals has a different face count than its mesh"},
        {"normal face of other corners", mesh(kTriangle + "MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; } }"),
         "a MeshNormals face has a different corner count than its mesh face"},
        {"normal past the normals", mesh(kTriangle + "MeshNormals { 1; 0;0;1;; 1; 3;0,1,0;; } }"),
         "a face uses a normal past the normal count"},
        {"texture coordinates for other vertices", mesh(kTriangle + "MeshTextureCoords { 2; 0;0;, 1;1;; } }"),
         "MeshTextureCoords has a different count than the mesh's vertices"},
        {"vertex colour past the vertices", mesh(kTriangle + "MeshVertexColors { 1; 3; 1;1;1;1;; } }"),
         "a vertex colour names a vertex past the mesh's vertex count"},
        {"material past the materials", mesh(kTriangle + "MeshMaterialList { 1; 1; 1;; } }"),
         "a face uses a material past the material count"},
        {"reference to no material", mesh(kTriangle + "MeshMaterialList { 1; 1; 0;; { Missing } } }"),
         "a material reference names no material defined before it"},
        {"texture name not a string", mesh(kTriangle + "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; "
                                                       "0;0;0;; TextureFilename { a; } } } }"),
         "a texture file name is not a string"},
    };
    for (const BadFileRow& row : rows) {
        SCOPED_TRACE(row.name);
        MeshGeometry g;
        // A file that loads after all gives "", which matches none of the messages, so wrongly
        // accepting a file fails the row as well.
        EXPECT_EQ(loadMessage(bytesOf(row.text), g), row.message);
    }
}

// A file cut short before its last closing brace either fails or, where whole objects came
// before the cut, holds fewer triangles: no prefix reads past its end or passes for the file.
TEST(XFile, EveryTruncationOfTheFixturesFailsOrHoldsLess) {
    for (const char* fixture : {"quad.x", "two_subsets.x", "frames.x", "cube_corner.x"}) {
        SCOPED_TRACE(fixture);
        const std::vector<uint8_t> whole = dataFile(fixture);
        ASSERT_FALSE(whole.empty());
        MeshGeometry full;
        ASSERT_EQ(loadMessage(whole, full), "");
        // Cuts behind the last brace would lose no object and load in full, so they are left out.
        // The search is sure to find a brace, because the whole file has just loaded with
        // triangles in it.
        const size_t lastBrace = std::string(whole.begin(), whole.end()).rfind('}');
        for (size_t length = 0; length < lastBrace; ++length) {
            // A copy of exactly `length` bytes, so that a read past the end is a real overrun.
            const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
            MeshGeometry g;
            // A cut that fails is fine whatever its message, so only the ones that load are
            // measured. In frames.x, a cut between the pentagon and the loose triangle can leave 3
            // triangles of 4.
            if (loadMessage(prefix, g).empty()) {
                ASSERT_LT(g.faceCount(), full.faceCount()) << "cut at " << length;
            }
        }
    }
}

}  // namespace
