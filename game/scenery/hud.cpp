// Screen-space overlay: the title banner and the HUD of score, camera, lives, paused sign and rate.
#include "game/scenery/hud.h"

#include <algorithm>
#include <cassert>

#include "game/graphics/math.h"
#include "game/graphics/vertex_buffer.h"
#include "game/state/game_state.h"

namespace {

// The HUD is one block of fifteen quads, six vertices each: 0 to 3 frame rate, 4 to 7 score, 8
// camera, 9 to 13 lives, 14 paused sign. The First constants are vertex offsets into it and must
// agree with the quad numbers buildHud() writes, or drawHud() shows one part with another's
// texture.
constexpr UINT kHudBytes = kHudVertexCount * sizeof(ScreenVertex);        // 2160
constexpr UINT kLogoBytes = kQuadVertexCount * sizeof(ScreenVertex);      // 144
constexpr UINT kFrameRateFirst = 0;
constexpr UINT kScoreFirst = 4 * kQuadVertexCount;                        // 24
constexpr UINT kCameraFirst = 8 * kQuadVertexCount;                       // 48
constexpr UINT kLivesFirst = 9 * kQuadVertexCount;                        // 54
constexpr UINT kPausedFirst = 14 * kQuadVertexCount;                      // 84
// Fills quads 9 to 13; a sixth icon would overwrite the paused sign in quad 14.
constexpr std::int32_t kLifeIcons = 5;

// Screen pixels with y growing downward. Both x limits come before both y limits, and the brace
// initialisers below rely on that order.
struct Rect {
    float x0, x1, y0, y1;
};

// Two triangles of a list; v always runs over the whole texture.
void writeQuad(ScreenVertex* out, Rect r, float u0, float u1) {
    // Corners run top left, bottom right, top right, then top left, bottom left, bottom right, so
    // both triangles wind the same way and a cull mode treats them alike.
    out[0] = {r.x0, r.y0, 0.0f, 1.0f, u0, 0.0f};
    out[1] = {r.x1, r.y1, 0.0f, 1.0f, u1, 1.0f};
    out[2] = {r.x1, r.y0, 0.0f, 1.0f, u1, 0.0f};
    out[3] = {r.x0, r.y0, 0.0f, 1.0f, u0, 0.0f};
    out[4] = {r.x0, r.y1, 0.0f, 1.0f, u0, 1.0f};
    out[5] = {r.x1, r.y1, 0.0f, 1.0f, u1, 1.0f};
}

// The digit texture is a strip of ten equal cells: digit 7 takes u from 0.7 to 0.8. A value
// outside 0 to 9 would leave the strip.
void writeDigitQuad(ScreenVertex* out, Rect r, std::int32_t digit) {
    const float u0 = 0.1f * static_cast<float>(digit);
    writeQuad(out, r, u0, u0 + 0.1f);
}

// Valid for 0 to 14, and only once buildHud() has sized the block; quad(8) starts at vertex 48.
ScreenVertex* quad(int index) { return hud.vertices.data() + index * kQuadVertexCount; }

// Makes the buffer current for pre-transformed drawing; false when the stream cannot be set.
bool bindScreenBuffer(IDirect3DVertexBuffer8* buffer, const Matrix& world) {
    // This format stays set after the call, so both draw functions end by putting
    // kSceneVertexFormat back.
    device->SetVertexShader(kScreenVertexFormat);
    device->SetTransform(D3DTS_WORLD, asD3DMatrix(world));
    return device->SetStreamSource(0, buffer, sizeof(ScreenVertex)) == D3D_OK;
}

// Binds the texture and draws `triangles` from `firstVertex` of the current stream.
bool drawQuads(IDirect3DTexture8* texture, UINT firstVertex, UINT triangles) {
    device->SetTexture(0, texture);
    return device->DrawPrimitive(D3DPT_TRIANGLELIST, firstVertex, triangles) == D3D_OK;
}

}  // namespace

// Rewrites all fifteen quads from the current state, including those that will not be drawn, since
// drawHud() does the choosing. Only the memory block changes here; uploadHud() carries it to the
// vertex buffer.
void buildHud() {
    if (hud.vertices.empty()) hud.vertices.resize(kHudVertexCount);
    const float width = static_cast<float>(settings.width);
    const float height = static_cast<float>(settings.height);
    // At 640 by 480 a row is 12 pixels high, a cell 12.8 wide and the middle is 320.
    const float a = height * 0.025f;  // row height
    const float b = width * 0.02f;    // cell width
    const float middle = width / 2.0f;

    for (int i = 0; i < 4; ++i) {
        const float x = b * static_cast<float>(i);
        writeDigitQuad(quad(i), {x, b * static_cast<float>(i + 1), 0.0f, a}, frameRateDigits[i]);
    }

    // The thousands are not reduced: a full wall is worth 3225, so a fifth digit never comes.
    const std::int32_t s = score;
    // A score of 1234 splits into 1, 2, 3, 4; smaller scores keep their leading zeros.
    hud.scoreDigits = {s / 1000, (s % 1000) / 100, (s % 100) / 10, s % 10};
    for (int j = 0; j < 4; ++j) {
        // Two cells fall on each side of the middle, 294.4 to 345.6 at a width of 640.
        const float x0 = middle - 2.0f * b + b * static_cast<float>(j);
        const float x1 = middle - 2.0f * b + b * static_cast<float>(j + 1);
        writeDigitQuad(quad(4 + j), {x0, x1, 0.0f, a}, hud.scoreDigits[j]);
    }

    // The camera texture holds four pictures side by side; index 2 takes u from 0.5 to 0.75.
    const float cameraU = 0.25f * static_cast<float>(cameraIndex);
    writeQuad(quad(8), {width - 0.05f * width, width, 0.0f, a}, cameraU, cameraU + 0.25f);

    // All five icons are laid out from the bottom left corner whatever the lives are, so losing
    // one only shortens the range drawn.
    for (int l = 0; l < kLifeIcons; ++l) {
        const Rect cell{b * static_cast<float>(l), b * static_cast<float>(l + 1), height - a,
                        height};
        writeQuad(quad(9 + l), cell, 0.0f, 1.0f);
    }

    // Centred on the screen: 288 to 352 across and 228 to 252 down at 640 by 480.
    const Rect sign{middle - 0.05f * width, middle + 0.05f * width, height / 2.0f - a,
                    height / 2.0f + a};
    writeQuad(quad(14), sign, 0.0f, 1.0f);
}

// The helper gets a pointer and kHudBytes but not the vector's size, so the block must already
// hold all 90 vertices.
const char* createHudBuffer() {
    assert(hud.vertices.size() == kHudVertexCount && "buildHud runs first");
    hud.world = matrixIdentity();
    return createStaticVertexBuffer(kHudBytes, kScreenVertexFormat, hud.vertices.data(),
                                    hud.vertexBuffer, "Create HUD Vertex Buffer Failed.",
                                    "Lock HUD Vertex Buffer Failed.");
}

void uploadHud() {
    // A failed lock leaves the last pass's HUD in the buffer; the result is not examined.
    if (hud.vertexBuffer != nullptr)
        fillVertexBuffer(hud.vertexBuffer, hud.vertices.data(), kHudBytes, 0);
}

const char* buildLogoOverlay() {
    const float width = static_cast<float>(settings.width);
    const float height = static_cast<float>(settings.height);
    // The horizontal limits come from the height and the vertical ones from the width.
    logoOverlay.vertices.resize(kQuadVertexCount);
    // At 640 by 480 the banner spans 48 to 592 across and 32 to 96 down.
    writeQuad(logoOverlay.vertices.data(),
              {0.1f * height, width - 0.1f * height, 0.05f * width, 0.15f * width}, 0.0f, 1.0f);
    logoOverlay.world = matrixIdentity();
    return createStaticVertexBuffer(kLogoBytes, kScreenVertexFormat, logoOverlay.vertices.data(),
                                    logoOverlay.vertexBuffer, "Create Logo Vertex Buffer Failed.",
                                    "Lock Logo Vertex Buffer Failed.");
}

// A missing buffer counts as nothing to draw, not as a failure. The game state is not checked
// here, so the caller decides when the banner shows.
const char* drawLogoOverlay() {
    if (logoOverlay.vertexBuffer == nullptr) return nullptr;
    if (!bindScreenBuffer(logoOverlay.vertexBuffer, logoOverlay.world))
        return "Set Stream Source Failed.";
    if (!drawQuads(textures.logo, 0, 2)) return "Draw Primitive Failed.";
    device->SetVertexShader(kSceneVertexFormat);
    return nullptr;
}

// Each part is a vertex range of the one bound buffer, so only the texture changes between draws.
// The frame rate depends on its own switch alone and can appear in any state.
const char* drawHud() {
    if (hud.vertexBuffer == nullptr) return nullptr;
    if (!bindScreenBuffer(hud.vertexBuffer, hud.world)) return "Set Stream Source Failed.";
    constexpr const char* kDrawFailed = "Draw Primitive Failed.";
    if (showFrameRate && !drawQuads(textures.digits, kFrameRateFirst, 8)) return kDrawFailed;
    if (gameState == Playing) {
        if (!drawQuads(textures.digits, kScoreFirst, 8)) return kDrawFailed;
        if (!drawQuads(textures.cameras, kCameraFirst, 2)) return kDrawFailed;
        // The buffer holds five icons; with no life left there is nothing to draw.
        const std::int32_t icons = std::clamp(lives, 0, kLifeIcons);
        // Three lives draw 6 triangles from vertex 54, the three leftmost icons; seven lives still
        // draw five.
        if (icons > 0 && !drawQuads(textures.life, kLivesFirst, 2 * static_cast<UINT>(icons)))
            return kDrawFailed;
    }
    if (gameState == Paused && !drawQuads(textures.paused, kPausedFirst, 2)) return kDrawFailed;
    device->SetVertexShader(kSceneVertexFormat);
    return nullptr;
}

void releaseOverlayBuffers() {
    // Pointers to the fields, not copies, so the loop can null them; a second call or a later draw
    // then skips them.
    for (IDirect3DVertexBuffer8** buffer : {&logoOverlay.vertexBuffer, &hud.vertexBuffer}) {
        if (*buffer == nullptr) continue;
        (*buffer)->Release();
        *buffer = nullptr;
    }
}

void freeOverlayVertices() {
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<ScreenVertex>().swap(logoOverlay.vertices);
    std::vector<ScreenVertex>().swap(hud.vertices);
}
