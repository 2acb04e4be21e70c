// Building a mesh face by face and writing it as a DirectX .x text file.
#include "assets/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "assets/det_math.h"

namespace assets {

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector comes back unchanged, which avoids a division by zero.
Vec3 normalized(Vec3 a) {
    const double l = std::sqrt(dot(a, a));
    return l > 0 ? a * (1.0 / l) : a;
}

namespace {

// Fixed decimals, and never "-0.0000": the same bytes on every machine.
std::string number(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s(text);
    // Only a text made of nothing but '-', '0' and '.' loses its sign: "-0.0000" becomes "0.0000",
    // while "-0.0012" stays.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

}  // namespace

// Appends its own copy of every corner, even where faces touch; xText merges equal ones later.
// `material` is an index into the list given to the constructor and is not checked here.
void MeshBuilder::face(int material, std::vector<Vertex> corners, Vec3 facing) {
    // Newell's normal is the cross product of the winding. In Direct3D's left-handed axes a
    // face whose cross product points at the viewer is wound clockwise on screen.
    Vec3 n;
    // Only the sign of the sum against `facing` matters. For the corners (0,0,0), (1,0,0),
    // (1,0,1), (0,0,1) n.y is -2, so with `facing` up the order is reversed. Normals and texture
    // coordinates move along with their corners.
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec3 a = corners[i].p, b = corners[(i + 1) % corners.size()].p;
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    if (dot(n, facing) < 0) std::reverse(corners.begin(), corners.end());
    std::vector<int> indices;
    for (const Vertex& v : corners) {
        indices.push_back(static_cast<int>(vertices_.size()));
        vertices_.push_back(v);
    }
    faces_.push_back(std::move(indices));
    faceMaterials_.push_back(material);
    // A polygon of n corners counts as a fan of n - 2 triangles, a quad as 2. The subtraction is
    // unsigned, so a face needs at least two corners, and three to have an area.
    triangles_ += corners.size() - 2;
}

size_t MeshBuilder::faceCount(int material) const {
    return static_cast<size_t>(std::count(faceMaterials_.begin(), faceMaterials_.end(), material));
}

void MeshBuilder::bounds(Vec3& low, Vec3& high) const {
    // Starting from a real vertex keeps the origin out of the result when the mesh lies away from
    // it. An empty mesh gives zero for both.
    low = high = vertices_.empty() ? Vec3{} : vertices_[0].p;
    for (const Vertex& v : vertices_) {
        low = {std::min(low.x, v.p.x), std::min(low.y, v.p.y), std::min(low.z, v.p.z)};
        high = {std::max(high.x, v.p.x), std::max(high.y, v.p.y), std::max(high.z, v.p.z)};
    }
}

// Merges the vertices, builds the face list through `remap`, then joins the sections. Each count
// is written before its list, and the materials stay in the order that the face indices refer to.
std::string MeshBuilder::xText(const std::string& name) const {
    // Shared corners: one written vertex per distinct position, normal and texture pair.
    std::map<std::string, int> index;
    std::vector<std::string> positions, normals, texCoords;
    std::vector<int> remap(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& v = vertices_[i];
        const Vec3 n = normalized(v.n);
        const std::string p = number(v.p.x, 4) + ";" + number(v.p.y, 4) + ";" + number(v.p.z, 4) + ";";
        const std::string nn = number(n.x, 5) + ";" + number(n.y, 5) + ";" + number(n.z, 5) + ";";
        const std::string uv = number(v.u, 5) + ";" + number(v.v, 5) + ";";
        // The key is the rounded text, so vertices that differ only beyond the written decimals
        // become one. The new index is the size before the push, and the three lists grow
        // together, so one index serves position, normal and texture pair.
        const auto [found, added] = index.try_emplace(p + nn + uv, static_cast<int>(positions.size()));
        if (added) {
            positions.push_back(p);
            normals.push_back(nn);
            texCoords.push_back(uv);
        }
        remap[i] = found->second;
    }
    // Written twice, for the mesh and for its normals; that works because both lists use the same
    // indices.
    std::string faces;
    for (size_t f = 0; f < faces_.size(); ++f) {
        faces += "  ";
        faces += std::to_string(faces_[f].size());
        faces += ";";
        for (size_t k = 0; k < faces_[f].size(); ++k) {
            if (k) faces += ",";
            faces += std::to_string(remap[faces_[f][k]]);
        }
        // Each face closes with its own semicolon, then a comma or, after the last, the semicolon
        // that ends the list: "4;0,1,2,3;," and finally "4;4,5,6,7;;".
        faces += f + 1 < faces_.size() ? ";,\n" : ";;\n";
    }
    // The items already end in a semicolon, so the last one comes out with two, as the end of an
    // array needs.
    const auto list = [](const std::vector<std::string>& items) {
        std::string out;
        for (size_t i = 0; i < items.size(); ++i) {
            out += "  ";
            out += items[i];
            out += i + 1 < items.size() ? ",\n" : ";\n";
        }
        return out;
    };
    std::string x = "xof 0302txt 0032\n// Made by the Tidra Zandor asset generator.\n\n";
    x += "Frame " + name + "Frame {\n FrameTransformMatrix {\n  1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n }\n\n";
    x += " Mesh " + name + " {\n  " + std::to_string(positions.size()) + ";\n" + list(positions);
    x += "  " + std::to_string(faces_.size()) + ";\n" + faces;
    x += "\n  MeshNormals {\n  " + std::to_string(normals.size()) + ";\n" + list(normals);
    x += "  " + std::to_string(faces_.size()) + ";\n" + faces + "  }\n";
    x += "\n  MeshTextureCoords {\n  " + std::to_string(texCoords.size()) + ";\n" + list(texCoords) + "  }\n";
    x += "\n  MeshMaterialList {\n  " + std::to_string(materials_.size()) + ";\n  " + std::to_string(faces_.size()) + ";\n";
    // One index per face in the order of `faces_`, twenty to a line: 45 faces make lines of 20, 20
    // and 5.
    for (size_t f = 0; f < faceMaterials_.size(); ++f) {
        if (f % 20 == 0) x += "  ";
        x += std::to_string(faceMaterials_[f]);
        x += f + 1 < faceMaterials_.size() ? (f % 20 == 19 ? ",\n" : ",") : ";;\n";
    }
    for (const XMaterialInfo& m : materials_) {
        x += "   Material {\n    " + number(m.color[0], 3) + ";" + number(m.color[1], 3) + ";" + number(m.color[2], 3) +
             ";1.000;;\n    8.000;\n    0.100;0.100;0.100;;\n    0.000;0.000;0.000;;\n";
        if (!m.texture.empty()) x += "    TextureFilename { \"" + m.texture + "\"; }\n";
        x += "   }\n";
    }
    x += "  }\n }\n}\n";
    return x;
}

// `a` must be the low corner and `b` the high one. Texture coordinates come from the position in
// the world, not from the box, so boxes that touch and share a `tile` continue each other's
// pattern.
void box(MeshBuilder& m, int material, Vec3 a, Vec3 b, double tile, unsigned skip) {
    const auto vertex = [&](double x, double y, double z, Vec3 n, double u, double v) {
        return Vertex{{x, y, z}, n, u / tile, v / tile};
    };
    const Vec3 up{0, 1, 0}, down{0, -1, 0}, px{1, 0, 0}, nx{-1, 0, 0}, pz{0, 0, 1}, nz{0, 0, -1};
    if (!(skip & kSkipTop))
        m.face(material, {vertex(a.x, b.y, a.z, up, a.x, a.z), vertex(b.x, b.y, a.z, up, b.x, a.z),
                          vertex(b.x, b.y, b.z, up, b.x, b.z), vertex(a.x, b.y, b.z, up, a.x, b.z)}, up);
    if (!(skip & kSkipBottom))
        m.face(material, {vertex(a.x, a.y, a.z, down, a.x, a.z), vertex(b.x, a.y, a.z, down, b.x, a.z),
                          vertex(b.x, a.y, b.z, down, b.x, b.z), vertex(a.x, a.y, b.z, down, a.x, b.z)}, down);
    // Sides: u along the face, v downwards from the top.
    if (!(skip & kSkipMinX))
        m.face(material, {vertex(a.x, a.y, a.z, nx, a.z, -a.y), vertex(a.x, b.y, a.z, nx, a.z, -b.y),
                          vertex(a.x, b.y, b.z, nx, b.z, -b.y), vertex(a.x, a.y, b.z, nx, b.z, -a.y)}, nx);
    // Opposite sides take u with opposite signs, so that it runs the same way across each side for
    // a viewer outside.
    if (!(skip & kSkipMaxX))
        m.face(material, {vertex(b.x, a.y, a.z, px, -a.z, -a.y), vertex(b.x, b.y, a.z, px, -a.z, -b.y),
                          vertex(b.x, b.y, b.z, px, -b.z, -b.y), vertex(b.x, a.y, b.z, px, -b.z, -a.y)}, px);
    if (!(skip & kSkipMinZ))
        m.face(material, {vertex(a.x, a.y, a.z, nz, -a.x, -a.y), vertex(a.x, b.y, a.z, nz, -a.x, -b.y),
                          vertex(b.x, b.y, a.z, nz, -b.x, -b.y), vertex(b.x, a.y, a.z, nz, -b.x, -a.y)}, nz);
    if (!(skip & kSkipMaxZ))
        m.face(material, {vertex(a.x, a.y, b.z, pz, a.x, -a.y), vertex(a.x, b.y, b.z, pz, a.x, -b.y),
                          vertex(b.x, b.y, b.z, pz, b.x, -b.y), vertex(b.x, a.y, b.z, pz, b.x, -a.y)}, pz);
}

void ground(MeshBuilder& m, int material, double x0, double z0, double x1, double z1, double y, double tile) {
    // Setting every skip bit but the top's leaves one face; the box has no height, so its sides
    // would be empty.
    box(m, material, {x0, y, z0}, {x1, y, z1}, tile, ~unsigned{kSkipTop});
}

// `base` is the centre of the bottom circle, and no bottom face is made. `height` must not be
// zero, since the slope divides by it.
void cylinder(MeshBuilder& m, int material, Vec3 base, double r0, double r1, double height, int segments,
              double tile, bool top) {
    // Taken from the wider end, so the texture has its true scale there and is squeezed towards
    // the narrower one.
    const double circumference = 2 * kPi * std::max(r0, r1);
    // Tilts the normals to stand square on the side: radii 2 and 1 over a height of 2 give 0.5,
    // and (1, 0.5) is perpendicular to the side's direction (-1, 2).
    const double slope = (r0 - r1) / height;
    std::vector<Vertex> cap;
    for (int s = 0; s < segments; ++s) {
        const double a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
        const auto at = [&](double a, double r, double y, double u) {
            const Vec3 radial{detCos(a), 0, detSin(a)};
            return Vertex{base + Vec3{radial.x * r, y, radial.z * r}, normalized(radial + Vec3{0, slope, 0}),
                          u * circumference / tile, -(base.y + y) / tile};
        };
        const double u0 = static_cast<double>(s) / segments, u1 = static_cast<double>(s + 1) / segments;
        const double mid = (a0 + a1) / 2;
        if (r1 > 0)
            m.face(material, {at(a0, r0, 0, u0), at(a1, r0, 0, u1), at(a1, r1, height, u1), at(a0, r1, height, u0)},
                   {detCos(mid), 0, detSin(mid)});
        else  // a cone: one triangle up to the tip
            m.face(material, {at(a0, r0, 0, u0), at(a1, r0, 0, u1), at(mid, 0, height, (u0 + u1) / 2)},
                   {detCos(mid), 0, detSin(mid)});
        // One corner of the top rim per segment, textured by world x and z like the top of a box.
        const Vec3 p = base + Vec3{detCos(a0) * r1, height, detSin(a0) * r1};
        cap.push_back({p, {0, 1, 0}, p.x / tile, p.z / tile});
    }
    // The cap is a single polygon with `segments` corners, so 32 segments count as 30 triangles.
    // At the tip of a cone all its corners coincide, so it is left out.
    if (top && r1 > 0) m.face(material, cap, {0, 1, 0});
}

// Needs at least two rings, since the first and the last are triangles that meet at the poles.
// With 8 segments and 5 rings that makes 16 triangles and 24 quads, 64 triangles in all.
void sphere(MeshBuilder& m, int material, Vec3 centre, double radius, int segments, int rings, bool inward,
            double uRepeat, double vRepeat) {
    const auto at = [&](int s, int r) {
        const double theta = kPi * r / rings, phi = 2 * kPi * s / segments;
        const Vec3 n{detSin(theta) * detCos(phi), detCos(theta), detSin(theta) * detSin(phi)};
        // `s` may equal `segments`: the position is that of s = 0, but u is `uRepeat` instead of
        // 0. Wrapping the index would run the whole texture backwards across the last column.
        return Vertex{centre + n * radius, inward ? n * -1.0 : n, uRepeat * s / segments, vRepeat * r / rings};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vertex a = at(s, r), b = at(s + 1, r), c = at(s + 1, r + 1), d = at(s, r + 1);
            // The direction from the centre to the middle of the patch tells face() which side is
            // outside; a corner repeated at a pole does not upset it.
            const Vec3 mid = normalized((a.p + b.p + c.p + d.p) * 0.25 - centre);
            const Vec3 facing = inward ? mid * -1.0 : mid;
            // At the top pole a and b are the same point, at the bottom c and d are, so one of
            // them is dropped to avoid a quad with an edge of no length.
            if (r == 0) m.face(material, {a, c, d}, facing);
            else if (r == rings - 1) m.face(material, {a, b, c}, facing);
            else m.face(material, {a, b, c, d}, facing);
        }
}

}  // namespace assets
