// The game's whole state in one place: every record and variable of the shell, the graphics, the world and the scenery, and its reset.
#pragma once

// Only the platform's API, the standard library and the settings record: every folder of
// game/ builds on this header, so it knows none of them. The operations of the records are
// declared here and written where their folder keeps them (Ball in game/world/ball.cpp, and
// so on); the variables are all defined in game_state.cpp.
#include <windows.h>

#include <d3d8.h>
#include <d3dx8.h>
#include <dinput.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/settings.h"

// ---- Shared records: matrices, vectors and the two vertex layouts

// 16 floats, row-major, row vectors on the left: the layout of D3DMATRIX.
struct Matrix {
    std::array<float, 16> m{};
    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct SceneVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(SceneVertex) == 32);
inline constexpr DWORD kSceneVertexFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;  // 274

struct ScreenVertex {
    float x, y, z, rhw;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 24);
inline constexpr DWORD kScreenVertexFormat = D3DFVF_XYZRHW | D3DFVF_TEX1;  // 260

// ---- The program: its instance, window, settings and first failure

extern HINSTANCE appInstance;
extern HWND appWindow;
extern Settings settings;  // read once at start-up, read-only afterwards
// The first failure message of the run, a static text; never replaced once set.
extern const char* errorText;

// ---- Game states, counters, display toggles and the controls' latches

enum GameState : std::int32_t { Ready = 0, Playing = 1, Paused = 2 };

extern GameState gameState;
extern std::int32_t lives;
extern std::int32_t score;
extern std::int32_t bricksRemaining;
extern std::int32_t showLogo;
extern std::int32_t showFrameRate;
// 0 no bat move in this pass, 1 the last move was toward +x, 2 toward -x.
extern std::int32_t batMoveDir;

// One latch per edge-triggered binding: set when the binding acts, so a held key acts once.
struct ControlLatches {
    std::uint8_t t = 0;
    std::uint8_t c = 0;
    std::uint8_t p = 0;
    std::uint8_t pause = 0;
    std::uint8_t space = 0;
    std::uint8_t f = 0;
    std::uint8_t leftButton = 0;
};
extern ControlLatches controlLatches;

// ---- The frame step and the frame timing

extern std::uint32_t passCount;
extern std::uint32_t framesDrawn;
extern Matrix viewMatrix;
extern Matrix projectionMatrix;

extern std::uint32_t measureTime;
extern std::uint32_t framesAtMeasure;
extern std::int32_t frameRate;
extern float speedScale;
extern std::uint32_t averageFrameRate;
extern std::array<std::int32_t, 4> frameRateDigits;
extern std::int32_t frameRateSum;      // of the passes of the running 1,000-pass run
extern std::int32_t frameRateSamples;  // passes in that run so far

// ---- Input devices

// By DirectInput scan code; a key is down while bit 7 of its byte is set.
extern std::array<std::uint8_t, 256> keyState;
extern IDirectInput8* directInput;
extern IDirectInputDevice8* keyboardDevice;
extern IDirectInputDevice8* mouseDevice;

// ---- Cameras

struct CameraPreset {
    float x = 0.0f;  // view translation, the negated camera position
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t angleX = 0;  // table units of 0.02 degree
    std::int32_t angleY = 0;
    std::int32_t angleZ = 0;
    float fieldOfView = 0.0f;  // horizontal, degrees

    void set(float x, float y, float z, std::int32_t angleX, std::int32_t angleY,
             std::int32_t angleZ, float fieldOfView);
};

extern std::array<CameraPreset, 4> cameraPresets;
extern std::int32_t cameraIndex;
extern std::array<float, 3> orbitPhase;

// ---- The graphics device and the texture set

extern IDirect3D8* direct3D;
extern IDirect3DDevice8* device;
extern D3DLIGHT8 light;
extern D3DTEXTUREFILTERTYPE filter;
extern bool deviceLost;

struct TextureSet {
    IDirect3DTexture8* paused = nullptr;
    IDirect3DTexture8* life = nullptr;
    IDirect3DTexture8* cameras = nullptr;
    IDirect3DTexture8* digits = nullptr;
    IDirect3DTexture8* logo = nullptr;
    IDirect3DTexture8* bat = nullptr;
    IDirect3DTexture8* floor = nullptr;
    IDirect3DTexture8* water1 = nullptr;
    IDirect3DTexture8* water2 = nullptr;
    IDirect3DTexture8* ball = nullptr;
    IDirect3DTexture8* arena2 = nullptr;
    IDirect3DTexture8* arena3 = nullptr;
    std::array<IDirect3DTexture8*, 6> block{};
    IDirect3DTexture8* marble = nullptr;
    IDirect3DTexture8* path = nullptr;
    IDirect3DTexture8* concrete = nullptr;
    IDirect3DTexture8* grass = nullptr;
    IDirect3DTexture8* wood = nullptr;
    IDirect3DTexture8* wood2 = nullptr;
    IDirect3DTexture8* sky = nullptr;
    IDirect3DTexture8* wall = nullptr;
    IDirect3DTexture8* wall2 = nullptr;
    IDirect3DTexture8* bronze = nullptr;
    IDirect3DTexture8* glass = nullptr;
    IDirect3DTexture8* hedge = nullptr;
    IDirect3DTexture8* background = nullptr;
    IDirect3DTexture8* redPaint = nullptr;
    IDirect3DTexture8* rope = nullptr;
    IDirect3DTexture8* dirt = nullptr;
};

extern TextureSet textures;

// ---- The brick wall (game/world/brick_wall.cpp)

enum BrickState : std::int32_t { Sunk = 0, Standing = 1, Sinking = 2 };

struct Brick {
    BrickState state = Standing;
    ID3DXMesh* mesh = nullptr;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    float sinkDepth = 0.0f;
    std::int32_t hitsLeft = 0;
    std::int32_t kind = 0;
    std::int32_t points = 0;
    IDirect3DTexture8* texture = nullptr;
    Matrix world;
    bool ownsMesh = false;  // brick 0 loads the shared mesh and alone releases it

    void place(float x, float y, std::int32_t kind);
    const char* loadMesh(bool first, ID3DXMesh* shared);
    bool contains(float px, float py) const;
    void hit();
    void update();
    void draw();
    void reset(std::int32_t kind);
    void release();
};

inline constexpr int kBrickColumns = 15;
inline constexpr int kBrickRows = 6;
inline constexpr int kBrickCount = kBrickColumns * kBrickRows;

struct BrickWall {
    std::array<Brick, kBrickCount> bricks;

    const char* build();
    void reset();
    void drawAll();
    void release();
};

extern BrickWall brickWall;

// ---- The ball (game/world/ball.cpp)

struct Ball {
    float x = 0.0f;
    float height = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vHeight = 0.0f;
    float vy = 0.0f;
    std::int32_t launched = 0;
    ID3DXMesh* mesh = nullptr;
    Matrix world;

    const char* setUp();
    void advance();
    void updateWorld();
    void collideBricks();
    void collideBat();
    void collideWalls();
    void draw();
    void release();
};

extern Ball ball;
extern bool carried;  // the moving bat pushes the ball sideways

// ---- The bat (game/world/bat.cpp)

struct Bat {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    Matrix world;

    void place(float x, float y);
    void setUp(float x, float y);
    void movePlusX(float d);
    void moveMinusX(float d);
    void seatBall();
    const char* draw();
    void release();
};

extern Bat bat;

inline constexpr int kBatVertexCount = 30;
using BatVertices = std::array<SceneVertex, kBatVertexCount>;
// The bat's vertex block, built at start-up and freed at shut-down.
extern std::unique_ptr<BatVertices> batVertices;

// ---- The water surface (game/scenery/water_surface.cpp)

inline constexpr int kWaterRows = 63;     // along world x
inline constexpr int kWaterColumns = 47;  // along world z (play y)
inline constexpr int kWaterCells = kWaterRows * kWaterColumns;
inline constexpr int kWaterVertexCount = 16560;

struct WaterSurface {
    std::array<float, kWaterCells> current{};
    std::array<float, kWaterCells> previous{};
    std::array<float, kWaterCells> next{};
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    Matrix world;
    SceneVertex* vertices = nullptr;

    void clear();
    void step();
    void buildVertices();
    void createVertexBuffer();
    void uploadVertices();
    const char* draw();
    void release();
    // Every index below is held inside the grid (waterRow, waterColumn), whatever the caller
    // passes: nothing reads or writes outside the three fields.
    float height(int row, int column) const;
    void splash(float x0, float x1, float z0, float z1);
    void wake(float xEdge, float z0, float z1);
    void press(int row, int column);
};

extern WaterSurface water;

// ---- The arena and the pool floor (game/scenery/arena.cpp)

// The surroundings: one mesh of thirty subsets, each drawn with a texture of its own.
struct Arena {
    ID3DXMesh* mesh = nullptr;
    Matrix world;
};

inline constexpr int kPoolFloorVertexCount = 6;

// The textured rectangle 100 units under the water's rest level.
struct PoolFloor {
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    Matrix world;
    std::vector<SceneVertex> vertices;  // the six vertices the buffer is filled from
};

extern Arena arena;
extern PoolFloor poolFloor;

// ---- The HUD and the title banner (game/scenery/hud.cpp)

inline constexpr int kQuadVertexCount = 6;
inline constexpr int kHudQuadCount = 15;
inline constexpr int kHudVertexCount = kHudQuadCount * kQuadVertexCount;  // 90

// Fifteen quads rebuilt on every drawn pass: quads 0-3 the frame-rate digits, 4-7 the score
// digits, 8 the camera cell, 9-13 the life icons, 14 the paused sign.
struct Hud {
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    Matrix world;
    std::vector<ScreenVertex> vertices;         // allocated by the first build, then reused
    std::array<std::int32_t, 4> scoreDigits{};  // thousands, hundreds, tens, units
};

// The title banner across the top of the screen, built once.
struct LogoOverlay {
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    Matrix world;
    std::vector<ScreenVertex> vertices;
};

extern Hud hud;
extern LogoOverlay logoOverlay;

// ---- Load time

// Puts every variable above back to its value at program load (and frees the blocks the last
// run left), so that a test can run the program's start-up again in the same process.
void resetGameForLoad();
