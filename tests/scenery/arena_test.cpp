// The arena and the pool floor: loading, the subset draws by state and environment mapping,
// the floor's geometry, buffer and draw, and every failure with its message.
#include "game/scenery/arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/graphics/math.h"
#include "game/graphics/texture_set.h"
#include "game/shell/controls.h"
#include "tests/graphics/scene_device.h"

namespace {

using Calls = std::vector<std::string>;

// Takes the left list by value and returns that copy with the right one appended, so neither
// operand changes and shared lists such as kOpening can be joined again and again.
Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Handle names of the textures, loaded first in the fixture so they are numbered in load order.
const char* const kPath = "tex20";
const char* const kConcrete = "tex21";
const char* const kGrass = "tex22";
const char* const kWood = "tex23";
const char* const kWood2 = "tex24";
const char* const kSky = "tex25";
const char* const kWall = "tex26";
const char* const kWall2 = "tex27";
const char* const kBronze = "tex28";
const char* const kGlass = "tex29";
const char* const kHedge = "tex30";
const char* const kBackground = "tex31";
const char* const kRedPaint = "tex32";
const char* const kRope = "tex33";
const char* const kDirt = "tex34";
// These three names lie outside the run tex20 to tex34 because the numbers follow the load order,
// not the order here. An extra texture loaded ahead of them would shift the later numbers and
// break the expected calls.
const char* const kArena3 = "tex12";
const char* const kMarble = "tex19";
const char* const kFloor = "tex7";

// Gives the two calls a plain subset makes. For example, subset(0, kPath) gives
// "SetTexture(0,tex20)" and then "mesh1.DrawSubset(0)".
Calls subset(int n, const char* texture) {
    return {std::string("SetTexture(0,") + texture + ")", "mesh1.DrawSubset(" + std::to_string(n) + ")"};
}
// The two ambient strings must stay above the lists below. Namespace-scope objects in one file are
// initialised from top to bottom, and the lists copy these strings while they are being built.
const std::string kAmbientNormal = "SetRenderState(D3DRS_AMBIENT,0x44444444)";
const std::string kAmbientBright = "SetRenderState(D3DRS_AMBIENT,0xEEEEEEEE)";

// These calls come first in every state. Subset 2 is drawn ahead of subset 1 because subset 1
// belongs to Ready alone.
const Calls kOpening = Calls{"SetTransform(D3DTS_WORLD,m)", "SetRenderState(D3DRS_CULLMODE,3)"} +
                       subset(0, kPath) + subset(2, kGrass);

// The sky alone gets the bright ambient here. The normal value returns before subset 4, or the
// walls would be lit like the sky.
const Calls kReadyBeforeGlass = subset(1, kConcrete) + Calls{kAmbientBright} + subset(3, kSky) +
                                Calls{kAmbientNormal} + subset(4, kWall) + subset(5, kWall2) +
                                subset(6, kWood2);

// The sky goes on stage 1 on top of the glass texture on stage 0. Both stage 1 states are changed
// again after the draw; if they kept the glass values, subset 8 and those after it would have the
// sky applied too.
const Calls kGlassWithReflection = {
    std::string("SetTexture(0,") + kGlass + ")",
    std::string("SetTexture(1,") + kSky + ")",
    "SetTextureStageState(1,D3DTSS_TEXCOORDINDEX,0x00030000)",
    "SetTextureStageState(1,D3DTSS_COLOROP,4)",
    kAmbientBright,
    "mesh1.DrawSubset(7)",
    "SetTextureStageState(1,D3DTSS_TEXCOORDINDEX,0x00000000)",
    "SetTextureStageState(1,D3DTSS_COLOROP,1)",
    kAmbientNormal,
};
// Only the lowest byte differs from the normal ambient, 0xDD in place of 0x44, which is the blue
// channel of a D3DCOLOR. No stage 1 call appears, so one that slips in fails the comparison.
const Calls kGlassPlain = {
    std::string("SetTexture(0,") + kGlass + ")",
    "SetRenderState(D3DRS_AMBIENT,0x444444DD)",
    "mesh1.DrawSubset(7)",
    kAmbientNormal,
};

// The order is not numeric: 19 comes before 16, and 27 and 28 before 22. The lists are compared
// element by element, so a reordered draw fails even when the same subsets are drawn.
const Calls kReadyAfterGlass = subset(8, kWood) + subset(9, kBronze) + subset(13, kConcrete) +
                               subset(14, kConcrete) + subset(15, kWall) + subset(19, kWood) +
                               subset(16, kWood) + subset(18, kWood) + subset(27, kRedPaint) +
                               subset(28, kWood) + subset(22, kRope) + subset(23, kWood) +
                               subset(24, kRedPaint);

// Drawn in every state after whatever Ready adds, nine subsets that make eleven with the two of
// kOpening. The last call leaves the cull mode at 2, which is D3DCULL_CW, in place of the 3 set at
// the start.
const Calls kEveryState = subset(10, kArena3) + subset(11, kHedge) + Calls{kAmbientBright} +
                          subset(12, kBackground) + Calls{kAmbientNormal} + subset(17, kWood) +
                          subset(20, kConcrete) + subset(21, kMarble) + subset(25, kRedPaint) +
                          subset(26, kWood) + subset(29, kDirt) +
                          Calls{"SetRenderState(D3DRS_CULLMODE,2)"};

// Reads the matrix as sixteen floats in a row from _11. The diagonal falls at indexes 0, 5, 10 and
// 15, the multiples of five, and the comparison is exact.
bool isIdentity(const D3DMATRIX& m) {
    const float* f = &m._11;
    for (int i = 0; i < 16; ++i)
        if (f[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
    return true;
}

// Each start helper builds on start(). A failed ASSERT returns only from the helper it stands in,
// so callers wrap these helpers in ASSERT_NO_FATAL_FAILURE to stop as well.
class ArenaTest : public ::testing::Test {
protected:
    void start(const Settings& s) { ASSERT_EQ(startSceneWithTextures(s), nullptr); }
    void startWithArena(const Settings& s) {
        ASSERT_NO_FATAL_FAILURE(start(s));
        ASSERT_EQ(loadArena(), nullptr);
        fake::clearLog();
    }
    // The vertices are built before the buffer, because creating the buffer copies them into it.
    void startWithFloor(const Settings& s) {
        ASSERT_NO_FATAL_FAILURE(start(s));
        buildPoolFloorVertices();
        ASSERT_EQ(createPoolFloorBuffer(), nullptr);
        // A draw step runs inside the frame's scene; the test opens one as the frame does.
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        // Cleared last, so that the buffer's creation and BeginScene stay out of the log that the
        // floor tests compare whole.
        fake::clearLog();
    }
    // The arena's own calls, without what DrawSubset issues inside the loader's mesh.
    static Calls arenaCalls() {
        // The "SetTexture" entry lets SetTextureStageState calls through as well, and the expected
        // glass calls depend on that.
        return fake::callsMatching({"SetTransform", "SetRenderState", "SetTexture", "mesh1.DrawSubset"});
    }
};

TEST_F(ArenaTest, LoadsTheMeshIntoTheManagedPool) {
    ASSERT_NO_FATAL_FAILURE(start(sceneSettings()));
    EXPECT_EQ(loadArena(), nullptr);
    EXPECT_EQ(fake::callsMatching({"D3DXLoadMeshFromX"}),
              (Calls{"D3DXLoadMeshFromX(\"models/Arena.x\",0x00000220)"}));
    EXPECT_NE(arena.mesh, nullptr);
    EXPECT_TRUE(isIdentity(*asD3DMatrix(arena.world)));
}

// Covers a load that makes no mesh and one that makes a mesh but returns S_FALSE. The SUCCEEDED
// macro would accept S_FALSE, so the loader has to compare with plain success, and the mesh it
// rejects still has to be released.
TEST_F(ArenaTest, AMeshThatDoesNotLoadGivesItsMessageAndShutDownFreesWhatWasMade) {
    struct Row {
        const char* name;
        HRESULT result;  // of the load call; S_OK with the file missing
        Calls released;
    };
    const Row rows[] = {
        {"missing file: nothing to release", S_OK, {}},
        {"a result other than success: the mesh made is released", S_FALSE, {"mesh1.Release()"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(start(sceneSettings()));
        if (row.result == S_OK)
            fake::setMissingFile("models/Arena.x");
        else
            fake::setResult("D3DXLoadMeshFromX", 1, row.result);
        EXPECT_STREQ(loadArena(), "Load Arena Mesh Failed.");
        // Clearing between load and release leaves only what releaseArena does. With the missing
        // file that must be nothing at all, so a null mesh has to be tolerated.
        fake::clearLog();
        releaseArena();
        EXPECT_EQ(fake::calls(), row.released);
        EXPECT_EQ(arena.mesh, nullptr);
    }
}

TEST_F(ArenaTest, DrawsItsSubsetsByStateInOrder) {
    struct Row {
        const char* name;
        GameState state;
        bool environmentMapping;
        Calls calls;
    };
    // The expected counts add up: Ready draws 2 + 5 + 1 + 13 + 9 = 30 subsets, the other states 2
    // + 9 = 11. Environment mapping changes only the glass, so it makes no difference to Playing
    // and Paused.
    const Row rows[] = {
        {"Ready with reflections: all thirty", Ready, true,
         kOpening + kReadyBeforeGlass + kGlassWithReflection + kReadyAfterGlass + kEveryState},
        {"Ready without: glass at the bluish ambient, stage 1 untouched", Ready, false,
         kOpening + kReadyBeforeGlass + kGlassPlain + kReadyAfterGlass + kEveryState},
        {"Playing: eleven", Playing, true, kOpening + kEveryState},
        {"Paused: eleven", Paused, false, kOpening + kEveryState},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s = sceneSettings();
        s.environmentMapping = row.environmentMapping;
        // Every row expects the name mesh1, so the scene has to start afresh each time with the
        // handle numbers counted from the beginning.
        ASSERT_NO_FATAL_FAILURE(startWithArena(s));
        gameState = row.state;

        drawArena();

        EXPECT_EQ(arenaCalls(), row.calls);
        // Checks the state left on the device as well as the calls, since whatever is drawn next
        // inherits the ambient and the cull mode.
        const fake::DeviceState& state = fake::deviceState();
        EXPECT_EQ(state.renderStates.at(D3DRS_AMBIENT), 0x44444444u);
        EXPECT_EQ(state.renderStates.at(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
        EXPECT_TRUE(isIdentity(state.transforms.at(D3DTS_WORLD)));
    }
}

// Ignores the order and looks at the numbers alone. A subset drawn twice makes the list longer and
// one left out makes it shorter, so both fail.
TEST_F(ArenaTest, ReadyDrawsEverySubsetOnceAndPlayDrawsTheElevenInView) {
    struct Row {
        GameState state;
        std::vector<int> subsets;  // sorted
    };
    std::vector<int> all(30);
    for (int i = 0; i < 30; ++i) all[i] = i;
    const Row rows[] = {
        {Ready, all},
        {Playing, {0, 2, 10, 11, 12, 17, 20, 21, 25, 26, 29}},
        {Paused, {0, 2, 10, 11, 12, 17, 20, 21, 25, 26, 29}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        ASSERT_NO_FATAL_FAILURE(startWithArena(sceneSettings()));
        gameState = row.state;
        drawArena();
        std::vector<int> drawn;
        // std::stoi stops at the closing bracket, so "mesh1.DrawSubset(12)" yields 12.
        for (const std::string& call : fake::callsMatching({"mesh1.DrawSubset("}))
            drawn.push_back(std::stoi(call.substr(std::strlen("mesh1.DrawSubset("))));
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, row.subsets);
    }
}

TEST_F(ArenaTest, FloorVerticesCoverThePoolAtDepthOneHundred) {
    ASSERT_NO_FATAL_FAILURE(start(sceneSettings()));
    buildPoolFloorVertices();
    struct Corner {
        float x, z, u, v;
    };
    // Two triangles share the diagonal from (20,20) to (620,480) and wind the same way, so culling
    // treats them alike. The texture repeats five times along each side: 600 / 5 = 120 units by
    // 460 / 5 = 92 units a tile.
    const Corner corners[kPoolFloorVertexCount] = {
        {20, 20, 0, 0}, {620, 480, 5, 5}, {620, 20, 5, 0},
        {20, 20, 0, 0}, {20, 480, 0, 5},  {620, 480, 5, 5},
    };
    // An ASSERT, because the loop below indexes the vector up to this count.
    ASSERT_EQ(poolFloor.vertices.size(), static_cast<size_t>(kPoolFloorVertexCount));
    for (int i = 0; i < kPoolFloorVertexCount; ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        const SceneVertex& v = poolFloor.vertices[i];
        EXPECT_EQ(v.x, corners[i].x);
        EXPECT_EQ(v.y, -100.0f);
        EXPECT_EQ(v.z, corners[i].z);
        EXPECT_EQ(v.nx, 0.0f);
        EXPECT_EQ(v.ny, 1.0f);
        EXPECT_EQ(v.nz, 0.0f);
        EXPECT_EQ(v.u, corners[i].u);
        EXPECT_EQ(v.v, corners[i].v);
    }
}

TEST_F(ArenaTest, FloorBufferPoolFollowsVertexProcessingAndHoldsTheVertices) {
    struct Row {
        const char* name;
        bool hardwareVertexProcessing;
        const char* create;
    };
    // 192 bytes are six vertices of 32 bytes, eight floats each. The usage 0x18 is write-only,
    // 0x08, plus software processing, 0x10; the last argument is the pool, 1 for managed and 2 for
    // system memory.
    const Row rows[] = {
        {"hardware: write-only, managed", true, "CreateVertexBuffer(192,0x00000008,0x00000112,1)"},
        {"software: write-only software processing, system memory", false,
         "CreateVertexBuffer(192,0x00000018,0x00000112,2)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s = sceneSettings();
        s.hardwareVertexProcessing = row.hardwareVertexProcessing;
        ASSERT_NO_FATAL_FAILURE(start(s));
        buildPoolFloorVertices();

        EXPECT_EQ(createPoolFloorBuffer(), nullptr);

        EXPECT_EQ(fake::callsMatching({"CreateVertexBuffer", "vb1."}),
                  (Calls{row.create, "vb1.Lock(0,192,0x00000000)", "vb1.Unlock()"}));
        const std::vector<BYTE> bytes = fake::bufferContents("vb1");
        // The size has to be right before memcmp reads 192 bytes from it.
        ASSERT_EQ(bytes.size(), 192u);
        EXPECT_EQ(std::memcmp(bytes.data(), poolFloor.vertices.data(), 192), 0);
        EXPECT_TRUE(isIdentity(*asD3DMatrix(poolFloor.world)));
    }
}

// Compares the whole log, so any added call or changed order fails. The stride of 32 is the size
// of one vertex, and the two triangles use up all six.
TEST_F(ArenaTest, FloorDrawsTwoTrianglesWithTheFloorTexture) {
    ASSERT_NO_FATAL_FAILURE(startWithFloor(sceneSettings()));
    EXPECT_EQ(drawPoolFloor(), nullptr);
    EXPECT_EQ(fake::calls(), (Calls{"SetTransform(D3DTS_WORLD,m)", "SetStreamSource(0,vb1,32)",
                                    std::string("SetTexture(0,") + kFloor + ")",
                                    "DrawPrimitive(D3DPT_TRIANGLELIST,0,2)"}));
    EXPECT_TRUE(isIdentity(fake::deviceState().transforms.at(D3DTS_WORLD)));
}

TEST_F(ArenaTest, FloorDrawStopsAtTheFirstFailingCall) {
    struct Row {
        const char* failing;
        const char* message;
        const char* lastCall;
    };
    const Row rows[] = {
        {"SetStreamSource", "Set Stream Source Failed.", "SetStreamSource(0,vb1,32)"},
        {"DrawPrimitive", "Draw Primitive Failed.", "DrawPrimitive(D3DPT_TRIANGLELIST,0,2)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failing);
        ASSERT_NO_FATAL_FAILURE(startWithFloor(sceneSettings()));
        // Set after the floor is ready, so the failure hits the draw and not the set-up.
        fake::setResult(row.failing, 1, D3DERR_INVALIDCALL);
        EXPECT_STREQ(drawPoolFloor(), row.message);
        // back() on an empty vector is undefined, so an empty log has to end the test here.
        ASSERT_FALSE(fake::calls().empty());
        EXPECT_EQ(fake::calls().back(), row.lastCall);
    }
}

// Whichever step fails, the buffer pointer must end up null. Drawing and releasing rely on that
// null to do nothing.
TEST_F(ArenaTest, AFloorBufferThatCannotBeMadeGivesItsMessageAndIsNeverUsed) {
    struct Row {
        const char* name;
        const char* failing;
        HRESULT result;
        const char* message;
    };
    const Row rows[] = {
        {"creation refused", "CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY,
         "Create Pool Floor Vertex Buffer Failed."},
        {"creation with a result other than success: the buffer made is freed",
         "CreateVertexBuffer", S_FALSE, "Create Pool Floor Vertex Buffer Failed."},
        {"lock refused: the buffer is freed", "Lock", D3DERR_INVALIDCALL,
         "Lock Pool Floor Vertex Buffer Failed."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(start(sceneSettings()));
        buildPoolFloorVertices();
        fake::setResult(row.failing, 1, row.result);

        EXPECT_STREQ(createPoolFloorBuffer(), row.message);
        EXPECT_EQ(poolFloor.vertexBuffer, nullptr);
        EXPECT_TRUE(fake::callsMatching({"vb1.Unlock"}).empty()) << "nothing was written";
        // Holds for a buffer that was never made and for one that was made and then freed.
        for (const std::string& live : fake::liveObjects()) EXPECT_NE(live, "vb1");

        fake::clearLog();
        // A missing floor is not an error for the draw: it returns null, as on success, and makes
        // no device call.
        EXPECT_EQ(drawPoolFloor(), nullptr);
        releasePoolFloorBuffer();
        EXPECT_TRUE(fake::calls().empty()) << "the failed buffer is neither drawn nor released";
    }
}

}  // namespace
