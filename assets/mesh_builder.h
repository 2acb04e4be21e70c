// Building a mesh face by face and writing it as a DirectX .x text file.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace assets {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, double k);
double dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
Vec3 normalized(Vec3 a);

struct Vertex {
    Vec3 p, n;
    double u = 0, v = 0;
};

// A material of the written file; the game gives each subset its own texture, so these only
// describe the surface to other readers.
struct XMaterialInfo {
    std::array<double, 3> color;
    std::string texture;
};

class MeshBuilder {
public:
    explicit MeshBuilder(std::vector<XMaterialInfo> materials) : materials_(std::move(materials)) {}

    // A face of three or four corners in order around its edge. Its winding is made clockwise
    // as seen from the side `facing` points to, the front face of Direct3D's default culling.
    void face(int material, std::vector<Vertex> corners, Vec3 facing);

    size_t triangleCount() const { return triangles_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::vector<int>>& faces() const { return faces_; }
    const std::vector<int>& faceMaterials() const { return faceMaterials_; }
    const std::vector<XMaterialInfo>& materials() const { return materials_; }
    size_t faceCount(int material) const;
    // Smallest and largest position.
    void bounds(Vec3& low, Vec3& high) const;

    // The .x text: one frame holding one mesh with normals, texture coordinates and the
    // material list.
    std::string xText(const std::string& name) const;

private:
    std::vector<XMaterialInfo> materials_;
    std::vector<Vertex> vertices_;
    std::vector<std::vector<int>> faces_;
    std::vector<int> faceMaterials_;
    size_t triangles_ = 0;
};

// Shapes, each face wound to be seen from outside (or inside, where it says so). Texture
// coordinates are in world units divided by `tile`.
void box(MeshBuilder& m, int material, Vec3 low, Vec3 high, double tile, unsigned skipFaces = 0);
enum BoxFace : unsigned { kSkipBottom = 1, kSkipTop = 2, kSkipMinX = 4, kSkipMaxX = 8, kSkipMinZ = 16, kSkipMaxZ = 32 };
// A horizontal rectangle at height y facing up.
void ground(MeshBuilder& m, int material, double x0, double z0, double x1, double z1, double y, double tile);
// An upright cylinder (or a cone where the radii differ), its side and optionally its top.
void cylinder(MeshBuilder& m, int material, Vec3 base, double radiusBottom, double radiusTop, double height,
              int segments, double tile, bool top);
// A sphere of `rings` x `segments` quads, u around and v from the top.
void sphere(MeshBuilder& m, int material, Vec3 centre, double radius, int segments, int rings, bool inward,
            double uRepeat = 1.0, double vRepeat = 1.0);

}  // namespace assets
