// The 34 textures of the game, loaded once at start-up in a fixed order.
#include "game/graphics/texture_set.h"

#include <d3dx8.h>

#include <array>

#include "game/state/game_state.h"

namespace {

// Loads the game's image files into the shared texture set and releases them again. Two parallel
// lists drive both directions: a table of paths with failure messages, and an array of slot
// addresses built by textureSlots, matched by index alone. loadTextures needs the device and the
// display format from the settings, walks the lists forward and stops at the first failure with
// that file's message. releaseTextures walks them backward and copes with a set that was filled
// only in part.
struct TextureFile {
    const char* path;
    const char* failure;  // the start-up message when this file cannot be loaded
};

// Sizes both lists. A list with too many entries does not compile, but one with too few is
// silently padded with nulls, so change the count and both lists together.
constexpr int kTextureCount = 34;
// The position of LOGO.bmp in the table and of set.logo in the slots. Inserting or moving an entry
// before it means changing this number too.
constexpr int kLogoIndex = 4;

// In load order; the slot of each file is the entry of the same index in textureSlots.
constexpr TextureFile kTextureFiles[kTextureCount] = {
    {"textures/PAUSED.bmp",
     "Create Texture from File PAUSED.bmp Failed.  Check textures are present."},
    {"textures/LIFE.bmp",
     "Create Texture from File LIFE.bmp Failed.  Check textures are present."},
    // Kept on purpose: the misspelt file name; see behaviour.md "CMAERAS.bmp".
    {"textures/CAMERAS.bmp",
     "Create Texture from File CMAERAS.bmp Failed.  Check textures are present."},
    {"textures/DIGITS.bmp",
     "Create Texture from File DIGITS.bmp Failed.  Check textures are present."},
    {"textures/LOGO.bmp",
     "Create Texture from File LOGO.bmp Failed.  Check textures are present."},
    {"textures/BAT.bmp",
     "Create Texture from File BAT.bmp Failed.  Check textures are present."},
    {"textures/FLOOR.bmp",
     "Create Texture from File FLOOR.bmp Failed.  Check textures are present."},
    {"textures/WATER1.bmp",
     "Create Texture from File WATER1.bmp Failed.  Check textures are present."},
    {"textures/WATER2.bmp",
     "Create Texture from File WATER2.bmp Failed.  Check textures are present."},
    {"textures/BALL.bmp",
     "Create Texture from File BALL.bmp Failed.  Check textures are present."},
    {"textures/ARENA2.bmp",
     "Create Texture from File ARENA2.bmp Failed.  Check textures are present."},
    {"textures/ARENA3.bmp",
     "Create Texture from File ARENA3.bmp Failed.  Check textures are present."},
    {"textures/BLOCK1.bmp",
     "Create Texture from File BLOCK1.bmp Failed.  Check textures are present."},
    {"textures/BLOCK2.bmp",
     "Create Texture from File BLOCK2.bmp Failed.  Check textures are present."},
    {"textures/BLOCK3.bmp",
     "Create Texture from File BLOCK3.bmp Failed.  Check textures are present."},
    {"textures/BLOCK4.bmp",
     "Create Texture from File BLOCK4.bmp Failed.  Check textures are present."},
    {"textures/BLOCK5.bmp",
     "Create Texture from File BLOCK5.bmp Failed.  Check textures are present."},
    {"textures/BLOCK6.bmp",
     "Create Texture from File BLOCK6.bmp Failed.  Check textures are present."},
    {"textures/MARBLE.bmp",
     "Create Texture from File MARBLE.bmp Failed.  Check textures are present."},
    {"textures/PATH.bmp",
     "Create Texture from File PATH.bmp Failed.  Check textures are present."},
    {"textures/CONCRETE.bmp",
     "Create Texture from File CONCRETE.bmp Failed.  Check textures are present."},
    {"textures/GRASS.bmp",
     "Create Texture from File GRASS.bmp Failed.  Check textures are present."},
    {"textures/WOOD.bmp",
     "Create Texture from File WOOD.bmp Failed.  Check textures are present."},
    {"textures/WOOD2.bmp",
     "Create Texture from File WOOD2.bmp Failed.  Check textures are present."},
    {"textures/SKY.bmp",
     "Create Texture from File SKY.bmp Failed.  Check textures are present."},
    {"textures/WALL.bmp",
     "Create Texture from File WALL.bmp Failed.  Check textures are present."},
    {"textures/WALL2.bmp",
     "Create Texture from File WALL2.bmp Failed.  Check textures are present."},
    {"textures/BRONZE.bmp",
     "Create Texture from File BRONZE.bmp Failed.  Check textures are present."},
    {"textures/GLASS.bmp",
     "Create Texture from File GLASS.bmp Failed.  Check textures are present."},
    {"textures/HEDGE.bmp",
     "Create Texture from File HEDGE.bmp Failed.  Check textures are present."},
    {"textures/BACKGROUND.bmp",
     "Create Texture from File BACKGROUND.bmp Failed.  Check textures are present."},
    {"textures/REDPAINT.bmp",
     "Create Texture from File REDPAINT.bmp Failed.  Check textures are present."},
    {"textures/ROPE.bmp",
     "Create Texture from File ROPE.bmp Failed.  Check textures are present."},
    {"textures/DIRT.bmp",
     "Create Texture from File DIRT.bmp Failed.  Check textures are present."},
};

// Returns the addresses of the members, not the textures, so the callers can both fill and clear
// them through the array. The order must follow kTextureFiles: index 12, for example, is
// BLOCK1.bmp there and block[0] here. A swapped pair would still compile and load, but show the
// wrong picture. The addresses are valid only as long as the set passed in.
std::array<IDirect3DTexture8**, kTextureCount> textureSlots(TextureSet& set) {
    return {
        &set.paused, &set.life, &set.cameras, &set.digits, &set.logo, &set.bat,
        &set.floor, &set.water1, &set.water2, &set.ball, &set.arena2, &set.arena3,
        &set.block[0], &set.block[1], &set.block[2], &set.block[3], &set.block[4],
        &set.block[5], &set.marble, &set.path, &set.concrete, &set.grass, &set.wood,
        &set.wood2, &set.sky, &set.wall, &set.wall2, &set.bronze, &set.glass, &set.hedge,
        &set.background, &set.redPaint, &set.rope, &set.dirt
    };
}

}  // namespace

// Overwrites each slot without releasing what it held, so a second load needs releaseTextures
// first. After a failure the earlier textures stay in their slots and the later slots are
// untouched.
const char* loadTextures() {
    const std::array<IDirect3DTexture8**, kTextureCount> slots = textureSlots(textures);
    for (int i = 0; i < kTextureCount; ++i) {
        // Every texture but the logo is stored in the display format without a colour key; the
        // logo keeps an alpha channel in which opaque black becomes transparent.
        const bool logo = i == kLogoIndex;
        // The colour key works by writing alpha 0, so the logo needs a format with an alpha
        // channel, which the display format may lack.
        const D3DFORMAT format = logo ? D3DFMT_A8R8G8B8 : settings.backBufferFormat;
        // Point filtering takes pixels as they are, without mixing neighbours, so scaling does not
        // blur the border between transparent and opaque parts of the logo.
        const DWORD imageFilter = logo ? D3DX_FILTER_POINT : D3DX_DEFAULT;
        // The key is compared with alpha included, and pixels of a file without alpha count as
        // opaque. 0xFF000000 therefore becomes 0x00000000, which fails the alpha test set in
        // setRenderStates, while 0xFF000001 is kept. A key of 0 turns keying off.
        const D3DCOLOR colorKey = logo ? 0xFF000000 : 0;
        // Starts as null so that a load that makes nothing stores null in the slot, which
        // releaseTextures skips.
        IDirect3DTexture8* texture = nullptr;
        // The zeros take width and height from the file, ask for a full mip chain and set no usage
        // flags. The managed pool keeps the textures through a device reset, so resetDevice does
        // not have to load them again. The filter is passed twice, once for the image and once for
        // its mip levels.
        const HRESULT result = D3DXCreateTextureFromFileExA(
            device, kTextureFiles[i].path, 0, 0, 0, 0, format, D3DPOOL_MANAGED, imageFilter,
            imageFilter, colorKey, nullptr, nullptr, &texture);
        *slots[i] = texture;  // whatever was made is released at shut-down with the rest
        // Any result other than D3D_OK counts as a failure, even a success code. The slot is
        // already stored by now, so nothing made here is lost.
        if (result != D3D_OK) return kTextureFiles[i].failure;
    }
    return nullptr;
}

void releaseTextures() {
    const std::array<IDirect3DTexture8**, kTextureCount> slots = textureSlots(textures);
    // Last loaded, first released.
    for (int i = kTextureCount - 1; i >= 0; --i) {
        // Slots are empty after a load that stopped early or after an earlier release; skipping
        // them makes repeated calls harmless.
        if (*slots[i] == nullptr) continue;
        (*slots[i])->Release();
        *slots[i] = nullptr;
    }
}
