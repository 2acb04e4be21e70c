// Every variable of the game with its value at program load, and the one reset back to it.
#include "game/state/game_state.h"

// Holds the single storage behind the externs through which input, update and drawing steps pass
// data to one another. Initializers set the state for the first pass; resetGameForLoad assigns the
// same values again, so a changed starting value has to be changed in both places.
HINSTANCE appInstance = nullptr;
HWND appWindow = nullptr;
Settings settings;
const char* errorText = nullptr;

GameState gameState = Ready;
// The sixth lost ball starts a new game: five losses bring this to 0, and the next makes it
// negative.
std::int32_t lives = 5;
std::int32_t score = 0;
std::int32_t bricksRemaining = kBrickCount;
std::int32_t showLogo = 1;
std::int32_t showFrameRate = 0;
std::int32_t batMoveDir = 0;
ControlLatches controlLatches;

std::uint32_t passCount = 0;
std::uint32_t framesDrawn = 0;
Matrix viewMatrix;
Matrix projectionMatrix;

std::uint32_t measureTime = 0;
std::uint32_t framesAtMeasure = 0;
// Until a measurement replaces it, 85 / 50000 = 0.0017 falls below 0.1, so updateFrameTiming sets
// speedScale to 1.
std::int32_t frameRate = 50000;
float speedScale = 1.0f;
// Zero until 1,000 passes are summed; frameStep tests for it before using it as a divisor, so the
// water does not step yet.
std::uint32_t averageFrameRate = 0;
std::array<std::int32_t, 4> frameRateDigits{};
std::int32_t frameRateSum = 0;
std::int32_t frameRateSamples = 0;

std::array<std::uint8_t, 256> keyState{};
IDirectInput8* directInput = nullptr;
IDirectInputDevice8* keyboardDevice = nullptr;
IDirectInputDevice8* mouseDevice = nullptr;

std::array<CameraPreset, 4> cameraPresets{};
std::int32_t cameraIndex = 0;
std::array<float, 3> orbitPhase{};

IDirect3D8* direct3D = nullptr;
IDirect3DDevice8* device = nullptr;
D3DLIGHT8 light{};
D3DTEXTUREFILTERTYPE filter = D3DTEXF_NONE;
bool deviceLost = false;

TextureSet textures;
BrickWall brickWall;
Ball ball;
bool carried = false;
Bat bat;
std::unique_ptr<BatVertices> batVertices;
WaterSurface water;
Arena arena;
PoolFloor poolFloor;
Hud hud;
LogoOverlay logoOverlay;

// COM pointers are overwritten without Release, so the devices, buffers, meshes and textures must
// be released beforehand.
void resetGameForLoad() {
    appInstance = nullptr;
    appWindow = nullptr;
    settings = Settings{};
    errorText = nullptr;

    gameState = Ready;
    lives = 5;
    score = 0;
    bricksRemaining = kBrickCount;
    showLogo = 1;
    showFrameRate = 0;
    batMoveDir = 0;
    controlLatches = ControlLatches{};

    passCount = 0;
    framesDrawn = 0;
    viewMatrix = Matrix{};
    projectionMatrix = Matrix{};

    measureTime = 0;
    framesAtMeasure = 0;
    frameRate = 50000;
    speedScale = 1.0f;
    averageFrameRate = 0;
    frameRateDigits = {};
    frameRateSum = 0;
    frameRateSamples = 0;

    keyState = {};
    directInput = nullptr;
    keyboardDevice = nullptr;
    mouseDevice = nullptr;

    cameraPresets = {};
    cameraIndex = 0;
    orbitPhase = {};

    direct3D = nullptr;
    device = nullptr;
    light = {};
    filter = D3DTEXF_NONE;
    deviceLost = false;

    textures = TextureSet{};
    brickWall = BrickWall{};
    ball = Ball{};
    carried = false;
    bat = Bat{};
    batVertices.reset();
    // A raw owning pointer: freed before the assignment below overwrites it with null.
    delete[] water.vertices;
    water = WaterSurface{};
    arena = Arena{};
    poolFloor = PoolFloor{};
    hud = Hud{};
    logoOverlay = LogoOverlay{};
}
