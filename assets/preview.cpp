// zandor-assets-preview OUT_DIRECTORY FONT: a contact sheet of the textures and software
// renders of the scene (arena, pool floor, water, bricks, ball) from a play camera and from
// the orbit, as PNG files, so the assets can be judged without the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "assets/canvas.h"
#include "assets/det_math.h"
#include "assets/lettering.h"
#include "assets/models.h"
#include "assets/png_writer.h"
#include "assets/textures.h"

namespace assets {
namespace {

// Packs the canvas into tightly stacked RGB rows, three bytes a pixel with no padding, which is
// why the stride handed to stb is width * 3. False means the file could not be written.
bool writePng(const std::string& path, const Canvas& c) {
    std::vector<uint8_t> rgb(static_cast<size_t>(c.width()) * c.height() * 3);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * c.width() + x) * 3];
            c.bytes(x, y, p[0], p[1], p[2]);
        }
    return stbi_write_png(path.c_str(), c.width(), c.height(), 3, rgb.data(), c.width() * 3) != 0;
}

struct Camera {
    Vec3 eye, forward, up, right;
    double focal;  // pixels
};

// Builds an orthonormal basis from two points. The view must not be vertical, since the cross
// product with the world's up would then have no length to normalise.
Camera lookAt(Vec3 eye, Vec3 at, double fovDegrees, int width) {
    Camera c;
    c.eye = eye;
    c.forward = normalized(at - eye);
    c.right = normalized(cross({0, 1, 0}, c.forward));  // left-handed: up x forward = right
    // Needs no normalising: forward and right are already perpendicular unit vectors.
    c.up = cross(c.forward, c.right);
    // Degrees times pi / 360 is half the angle in radians, so the field of view is horizontal. For
    // 640 pixels and 60 degrees this gives 320 / tan 30, about 554 pixels.
    c.focal = width / 2.0 / std::tan(fovDegrees * kPi / 360);
    return c;
}

// A corner after projection. Texture coordinates are kept divided by depth because u/z, v/z and
// 1/z vary linearly across the screen, while u and v themselves do not.
struct ScreenVertex {
    double x, y, invZ, uOverZ, vOverZ, shade;
};

// A z-buffered, perspective-correct rasteriser with Direct3D's counter-clockwise culling.
class Renderer {
public:
    // Depth holds 1/z, so 0 stands for infinitely far and larger values are nearer.
    Renderer(int width, int height, Color clear) : image_(width, height, clear), depth_(static_cast<size_t>(width) * height, 0) {}

    // Draws one convex polygon: corners are lit and moved into camera space, clipped, projected,
    // then split into a fan for triangle(). A null texture draws it in plain shaded white.
    void draw(const Camera& cam, const std::vector<Vertex>& corners, const Canvas* texture, double ambient, double alpha = 1) {
        // Into camera space, clipped against the near plane.
        struct Cam {
            Vec3 p;
            double u, v, shade;
        };
        const Vec3 light = normalized({-0.2, 0.7, -0.5});
        std::vector<Cam> in;
        for (const Vertex& v : corners) {
            const Vec3 d = v.p - cam.eye;
            // Light is computed per corner and capped at 1. With ambient 0.27 a face turned away
            // still gets 0.47, while 0.93 passes 1 before any direct light, so such faces are
            // evenly full bright.
            const double lit = std::min(1.0, ambient + 0.2 + std::max(0.0, dot(normalized(v.n), light)));
            in.push_back({{dot(d, cam.right), dot(d, cam.up), dot(d, cam.forward)}, v.u, v.v, lit});
        }
        std::vector<Cam> clipped;
        // Clipping must come before the division by z, which would blow up at 0 and mirror points
        // behind the eye.
        const double near = 30;
        for (size_t i = 0; i < in.size(); ++i) {
            const Cam& a = in[i];
            const Cam& b = in[(i + 1) % in.size()];
            if (a.p.z >= near) clipped.push_back(a);
            // An edge that crosses the plane adds a corner at the crossing: from z 10 to z 50, t
            // is (30 - 10) / 40 = 0.5. A quad can so come out with five corners.
            if ((a.p.z >= near) != (b.p.z >= near)) {
                const double t = (near - a.p.z) / (b.p.z - a.p.z);
                clipped.push_back({a.p + (b.p - a.p) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
                                   a.shade + (b.shade - a.shade) * t});
            }
        }
        // Nothing is left to draw when the polygon lies wholly in front of the near plane, on the
        // eye's side.
        if (clipped.size() < 3) return;
        std::vector<ScreenVertex> s;
        for (const Cam& c : clipped) {
            const double iz = 1 / c.p.z;
            // Screen y grows downwards, hence the minus sign for the camera's up axis.
            s.push_back({image_.width() / 2.0 + c.p.x * cam.focal * iz, image_.height() / 2.0 - c.p.y * cam.focal * iz, iz,
                         c.u * iz, c.v * iz, c.shade});
        }
        for (size_t k = 1; k + 1 < s.size(); ++k) triangle(s[0], s[k], s[k + 1], texture, alpha);
    }

    const Canvas& image() const { return image_; }

private:
    void triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Canvas* texture, double alpha) {
        // Twice the signed area; with y pointing down, it is positive for corners that run
        // clockwise on screen. Zero is rejected too, which keeps the divisions by area below
        // valid.
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (area <= 0) return;  // counter-clockwise on screen: culled
        // The bounding box is cut to the image, so the loops never index outside the picture or
        // the depth buffer.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(image_.width() - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(image_.height() - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Coverage is tested at the pixel's centre. The three weights sum to 1, and a
                // negative one means the centre lies outside the edge opposite that corner.
                const double px = x + 0.5, py = y + 0.5;
                const double w0 = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                const double w1 = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
                const double w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const double iz = w0 * a.invZ + w1 * b.invZ + w2 * c.invZ;
                double& stored = depth_[static_cast<size_t>(y) * image_.width() + x];
                // On equal depth the surface drawn first stays.
                if (iz <= stored) continue;
                // Dividing by the interpolated 1/z recovers the true u and v. Shade is
                // interpolated directly in screen space instead.
                const double u = (w0 * a.uOverZ + w1 * b.uOverZ + w2 * c.uOverZ) / iz;
                const double v = (w0 * a.vOverZ + w1 * b.vOverZ + w2 * c.vOverZ) / iz;
                const double shade = w0 * a.shade + w1 * b.shade + w2 * c.shade;
                Color t{1, 1, 1};
                if (texture) {
                    // Floor, not truncation, keeps texels evenly spaced below zero: u = -0.01 on a
                    // width of 128 gives -2, where a cast alone would give -1.
                    const int tx = static_cast<int>(std::floor(u * texture->width())), ty = static_cast<int>(std::floor(v * texture->height()));
                    t = const_cast<Canvas*>(texture)->wrap(tx, ty);
                }
                const Color lit = t * static_cast<float>(shade);
                // Only opaque pixels write depth. Translucent ones are tested against it and mixed
                // with the colour already there, so they must be drawn after whatever should show
                // through them.
                if (alpha >= 1) {
                    stored = iz;
                    image_.at(x, y) = lit;
                } else {
                    image_.at(x, y) = mix(image_.at(x, y), lit, static_cast<float>(alpha));
                }
            }
    }

    Canvas image_;
    std::vector<double> depth_;
};

struct Scene {
    std::map<std::string, Canvas> textures;
    MeshBuilder arena = assets::arena();
    MeshBuilder brick = assets::brick(2);
    MeshBuilder ball = assets::ball(2);
};

// The pointer refers into the scene's map and lasts as long as that entry; null means there is no
// texture of that name.
const Canvas* find(const Scene& scene, const std::string& name) {
    const auto it = scene.textures.find(name);
    return it == scene.textures.end() ? nullptr : &it->second;
}

// Draws each face of a mesh, shifted by offset. A non-null `only` replaces the materials' own
// textures; if it is null, as after a failed find(), each face falls back to its material's
// texture.
void drawMesh(Renderer& r, const Camera& cam, const Scene& scene, const MeshBuilder& m, Vec3 offset, const Canvas* only,
              bool ready) {
    // In play the game leaves out nineteen subsets of the arena.
    static const bool kAlways[30] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 1};
    for (size_t f = 0; f < m.faces().size(); ++f) {
        const int material = m.faceMaterials()[f];
        // The arena is recognised by address, so a copy of it would be drawn whole and without the
        // bright materials. Its material numbers index the table and must stay below 30.
        if (&m == &scene.arena && !ready && !kAlways[material]) continue;
        std::vector<Vertex> corners;
        for (int i : m.faces()[f]) {
            // Works on a copy, so one brick mesh can serve the whole wall. A pure shift leaves the
            // normals valid.
            Vertex v = m.vertices()[i];
            v.p = v.p + offset;
            corners.push_back(v);
        }
        const bool bright = &m == &scene.arena && (material == 3 || material == 12);
        r.draw(cam, corners, only ? only : find(scene, m.materials()[material].texture), bright ? 0.93 : 0.27);
    }
}

Canvas render(const Scene& scene, const Camera& cam, bool ready) {
    Renderer r(640, 480, rgb(0x99, 0xB2, 0xFF));
    drawMesh(r, cam, scene, scene.arena, {}, nullptr, ready);
    const Vec3 up{0, 1, 0};
    r.draw(cam, {{{20, -100, 20}, up, 0, 0}, {{20, -100, 480}, up, 0, 5}, {{620, -100, 480}, up, 5, 5}, {{620, -100, 20}, up, 5, 0}},
           find(scene, "FLOOR.bmp"), 0.27);
    // Row 0, at z = 90, takes BLOCK6 and row 5, at z = 290, takes BLOCK1. Columns 40 apart match
    // the brick's width, so the wall runs unbroken from x = 20 to 620.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 15; ++col)
            drawMesh(r, cam, scene, scene.brick, {40.0 + 40 * col, 0, 90.0 + 40 * row},
                     find(scene, "BLOCK" + std::to_string(6 - row) + ".bmp"), ready);
    // Centre 417 plus radius 3 gives z = 420, where the bat's box begins, so the ball just touches
    // it.
    drawMesh(r, cam, scene, scene.ball, {320, -0.5, 417}, find(scene, "BALL.bmp"), ready);
    MeshBuilder bat({{{1, 1, 1}, "BAT.bmp"}});
    box(bat, 0, {300, -5, 420}, {340, 5, 430}, 40);
    drawMesh(r, cam, scene, bat, {}, find(scene, "BAT.bmp"), ready);
    // The water last, blended over what lies under it.
    r.draw(cam, {{{10, 0, 10}, up, 0, 0}, {{10, 0, 470}, up, 0, 2.2}, {{630, 0, 470}, up, 3, 2.2}, {{630, 0, 10}, up, 3, 0}},
           find(scene, "WATER2.bmp"), 0.6, 0.45);
    return r.image();
}

Canvas contactSheet(const std::vector<TextureFile>& textures, const Font& font) {
    // Rounds the row count up: 34 textures in 6 columns need 6 rows. Each row has 20 extra pixels
    // for the name.
    const int cell = 160, columns = 6, rows = static_cast<int>((textures.size() + columns - 1) / columns);
    Canvas sheet(columns * cell, rows * (cell + 20), rgb(40, 40, 44));
    for (size_t i = 0; i < textures.size(); ++i) {
        const int cx = static_cast<int>(i % columns) * cell, cy = static_cast<int>(i / columns) * (cell + 20);
        const Canvas& t = textures[i].image;
        // The smaller ratio fits both sides into 150 pixels and keeps the proportions: 1024 x 256
        // becomes 150 x 37. Smaller textures are enlarged.
        const double scale = std::min(150.0 / t.width(), 150.0 / t.height());
        const int w = static_cast<int>(t.width() * scale), h = static_cast<int>(t.height() * scale);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sheet.at(cx + 5 + x + (150 - w) / 2, cy + 5 + y + (150 - h) / 2) =
                    t.at(std::min(t.width() - 1, static_cast<int>(x / scale)), std::min(t.height() - 1, static_cast<int>(y / scale)));
        const Mask label = font.text(textures[i].name, 13, cell, 20);
        for (int y = 0; y < label.height; ++y)
            for (int x = 0; x < label.width; ++x) sheet.blend(cx + x, cy + cell + y, rgb(230, 230, 230), label.at(x, y));
    }
    return sheet;
}

}  // namespace
}  // namespace assets

int main(int argc, char** argv) {
    using namespace assets;
    // Wrong usage exits with 2, a font or write failure with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: zandor-assets-preview OUT_DIRECTORY BOLD_FONT.ttf\n");
        return 2;
    }
    const std::string out = argv[1];
    Font font;
    if (!font.load(argv[2])) {
        std::fprintf(stderr, "zandor-assets-preview: cannot read the font\n");
        return 1;
    }
    const std::vector<TextureFile> textures = makeTextures(font);
    Scene scene;
    // The images are copied, as the contact sheet still needs the list. Should a name occur twice,
    // the map keeps the first.
    for (const TextureFile& t : textures) scene.textures.emplace(t.name, t.image);
    // After the first failed write, the && chain skips the remaining renders as well as their
    // files. The output directory must already exist.
    bool ok = writePng(out + "/textures.png", contactSheet(textures, font));
    // Camera 1 in play, behind the open end; the orbit from the open end, the side and the far end.
    ok = ok && writePng(out + "/play_camera.png", render(scene, lookAt({320, 200, 650}, {320, 200 - 0.643 * 100, 650 - 76.6}, 60, 640), false));
    // The orbit views pass true, which draws all the arena's subsets, including those left out in
    // play.
    ok = ok && writePng(out + "/orbit_open_end.png", render(scene, lookAt({320, 250, 1160}, {320, 0, 470}, 60, 640), true));
    ok = ok && writePng(out + "/orbit_side.png", render(scene, lookAt({1270, 250, 210}, {320, -95, 210}, 60, 640), true));
    ok = ok && writePng(out + "/orbit_far_end.png", render(scene, lookAt({320, 470, -1590}, {320, 0, 240}, 60, 640), true));
    // The orbit where it passes over the pavilion: circling phase 9000, the swing's sine 0.2.
    ok = ok && writePng(out + "/orbit_past_pavilion.png", render(scene, lookAt({320, 206, -560}, {320, 174, -465}, 60, 640), true));
    if (!ok) {
        std::fprintf(stderr, "zandor-assets-preview: cannot write the pictures\n");
        return 1;
    }
    return 0;
}
