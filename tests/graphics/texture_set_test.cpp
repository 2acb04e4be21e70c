// The texture set: the 34 loads in order with their arguments, which field holds which file,
// every failure text, and what release then frees.
#include "game/graphics/texture_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics/scene_device.h"

namespace {

// The files in load order, as the game's textures/ folder names them.
const char* const kFiles[34] = {
    "PAUSED", "LIFE",   "CAMERAS", "DIGITS", "LOGO",     "BAT",   "FLOOR",      "WATER1",
    "WATER2", "BALL",   "ARENA2",  "ARENA3", "BLOCK1",   "BLOCK2", "BLOCK3",    "BLOCK4",
    "BLOCK5", "BLOCK6", "MARBLE",  "PATH",   "CONCRETE", "GRASS", "WOOD",       "WOOD2",
    "SKY",    "WALL",   "WALL2",   "BRONZE", "GLASS",    "HEDGE", "BACKGROUND", "REDPAINT",
    "ROPE",   "DIRT",
};

std::string path(const std::string& file) { return "textures/" + file + ".bmp"; }

// One logged D3DXCreateTextureFromFileExA call: size 0x0 from the file, a full mip chain,
// no usage, the managed pool.
std::string loadCall(const std::string& file, int format, const char* filter,
                     const char* colorKey) {
    // The filter appears twice because the call takes one for the image and one for the mip
    // levels; the 1 before them is D3DPOOL_MANAGED.
    return "D3DXCreateTextureFromFileExA(\"" + path(file) + "\",0,0,0,0x00000000," +
           std::to_string(format) + ",1," + filter + "," + filter + "," + colorKey + ")";
}

std::vector<std::string> expectedLoads(int displayFormat) {
    std::vector<std::string> calls;
    for (const char* file : kFiles) {
        // The logo is the one exception: it has its own format with alpha, point filtering (2) and
        // opaque black as its colour key, so black pixels become transparent. The others use the
        // display's format, the default filter (0xFFFFFFFF) and a key of 0, which turns colour
        // keying off.
        if (std::string(file) == "LOGO")
            calls.push_back(loadCall(file, D3DFMT_A8R8G8B8, "0x00000002", "0xFF000000"));
        else
            calls.push_back(loadCall(file, displayFormat, "0xFFFFFFFF", "0x00000000"));
    }
    return calls;
}

// Every field of the set, in load order.
std::vector<IDirect3DTexture8*> fields() {
    // The order must match kFiles entry for entry, because the tests use one index for both. The
    // files BLOCK1 to BLOCK6 are block[0] to block[5].
    const TextureSet& t = textures;
    return {t.paused,   t.life,     t.cameras,  t.digits,   t.logo,     t.bat,
            t.floor,    t.water1,   t.water2,   t.ball,     t.arena2,   t.arena3,
            t.block[0], t.block[1], t.block[2], t.block[3], t.block[4], t.block[5],
            t.marble,   t.path,     t.concrete, t.grass,    t.wood,     t.wood2,
            t.sky,      t.wall,     t.wall2,    t.bronze,   t.glass,    t.hedge,
            t.background, t.redPaint, t.rope,   t.dirt};
}

// The handle name the double gave a texture, read back by binding it to stage 0.
std::string handleOf(IDirect3DTexture8* texture) {
    // This changes the device: the texture stays bound to stage 0 and the call goes into the log.
    // Use it only where neither is checked afterwards.
    device->SetTexture(0, texture);
    return fake::deviceState().textures[0];
}

// Each start resets the double, so texture names count from tex1 again; tests with several rows
// rely on that.
class TextureSetTest : public ::testing::Test {
protected:
    void start(const Settings& s) { ASSERT_EQ(startSceneDevice(s), nullptr); }
};

TEST_F(TextureSetTest, LoadsAllThirtyFourInOrderWithTheirArguments) {
    struct Row {
        const char* name;
        D3DFORMAT displayFormat;
    };
    const Row rows[] = {
        {"32-bit display", D3DFMT_X8R8G8B8},
        {"16-bit display: every texture but the logo follows it", D3DFMT_R5G6B5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s = sceneSettings();
        s.backBufferFormat = row.displayFormat;
        // An ASSERT inside start() leaves only start(), so this wrapper is needed to end the test
        // when the device could not be made.
        ASSERT_NO_FATAL_FAILURE(start(s));
        EXPECT_EQ(loadTextures(), nullptr);
        EXPECT_EQ(fake::callsMatching({"D3DXCreateTextureFromFileExA"}),
                  expectedLoads(row.displayFormat));
    }
}

TEST_F(TextureSetTest, EachFieldHoldsTheTextureOfItsFile) {
    ASSERT_NO_FATAL_FAILURE(start(sceneSettings()));
    ASSERT_EQ(loadTextures(), nullptr);
    const std::vector<IDirect3DTexture8*> loaded = fields();
    for (size_t i = 0; i < loaded.size(); ++i) {
        SCOPED_TRACE(kFiles[i]);
        // Names count from 1 and the index from 0: DIGITS has index 3 and must be tex4.
        EXPECT_EQ(handleOf(loaded[i]), "tex" + std::to_string(i + 1));
    }
}

TEST_F(TextureSetTest, AFailedLoadStopsThereWithItsMessageAndReleaseFreesWhatWasLoaded) {
    struct Row {
        const char* name;
        int failing;  // index in load order
        const char* message;
    };
    // The index picks the file from kFiles, but the message is written out in full, because its
    // spelling can differ from the file name, as in the second row.
    const Row rows[] = {
        {"first file", 0,
         "Create Texture from File PAUSED.bmp Failed.  Check textures are present."},
        {"camera strip: the message misspells it", 2,
         "Create Texture from File CMAERAS.bmp Failed.  Check textures are present."},
        {"after eight loaded", 8,
         "Create Texture from File WATER2.bmp Failed.  Check textures are present."},
        {"the texture nothing draws with must exist", 10,
         "Create Texture from File ARENA2.bmp Failed.  Check textures are present."},
        {"last file", 33,
         "Create Texture from File DIRT.bmp Failed.  Check textures are present."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(start(sceneSettings()));
        // It has to follow start(), which resets the double and would forget the missing file.
        fake::setMissingFile(path(kFiles[row.failing]));

        EXPECT_STREQ(loadTextures(), row.message);
        // With index 8, eight files load and WATER2 fails, which makes nine calls.
        EXPECT_EQ(fake::callsMatching({"D3DXCreateTextureFromFileExA"}).size(),
                  static_cast<size_t>(row.failing + 1))
            << "no file after the failing one is tried";
        const std::vector<IDirect3DTexture8*> held = fields();
        // Fields before the failing one are filled and the rest stay null, so releaseTextures can
        // tell what there is to free.
        for (int i = 0; i < 34; ++i)
            EXPECT_EQ(held[i] != nullptr, i < row.failing) << "field of " << kFiles[i];

        fake::clearLog();
        releaseTextures();
        std::vector<std::string> released;
        // Textures go in reverse load order: with index 8 from tex8 down to tex1. For index 0 the
        // loop adds nothing, and the release must make no call at all.
        for (int i = row.failing; i >= 1; --i) released.push_back("tex" + std::to_string(i) + ".Release()");
        EXPECT_EQ(fake::calls(), released);
        for (IDirect3DTexture8* field : fields()) EXPECT_EQ(field, nullptr);
    }
}

TEST_F(TextureSetTest, ANonZeroSuccessCodeAlsoStopsTheLoad) {
    ASSERT_NO_FATAL_FAILURE(start(sceneSettings()));
    // S_FALSE passes the SUCCEEDED test, so the loader must accept nothing but a result of zero to
    // stop here. The fifth load is the logo.
    fake::setResult("D3DXCreateTextureFromFileExA", 5, S_FALSE);
    EXPECT_STREQ(loadTextures(),
                 "Create Texture from File LOGO.bmp Failed.  Check textures are present.");
    EXPECT_EQ(textures.bat, nullptr);
    releaseTextures();
    // rfind with position 0 returns 0 only if the name starts with "tex". The device and other
    // objects are still alive at this point and are allowed to be.
    for (const std::string& live : fake::liveObjects()) EXPECT_NE(live.rfind("tex", 0), 0u) << live;
}

TEST_F(TextureSetTest, ReleaseFreesAllThirtyFourOnceInReverseOrder) {
    ASSERT_NO_FATAL_FAILURE(start(sceneSettings()));
    ASSERT_EQ(loadTextures(), nullptr);
    fake::clearLog();
    releaseTextures();
    std::vector<std::string> released;
    for (int i = 34; i >= 1; --i) released.push_back("tex" + std::to_string(i) + ".Release()");
    // Equality with the full list shows three things at once: nothing is missed, nothing is
    // released twice, and no other call is made.
    EXPECT_EQ(fake::calls(), released);
    for (IDirect3DTexture8* field : fields()) EXPECT_EQ(field, nullptr);
    for (const std::string& live : fake::liveObjects()) EXPECT_NE(live.rfind("tex", 0), 0u) << live;

    fake::clearLog();
    // The fields were set to null by the first release, so a repeated call at shutdown cannot free
    // a texture again.
    releaseTextures();
    EXPECT_TRUE(fake::calls().empty()) << "a second release frees nothing";
}

}  // namespace
