// The water: cell mapping, ripple step, disturbances, grid safety, mesh build and its draw.
#include "game/scenery/water_surface.h"

#include <cstring>

#include "tests/world/world_fixture.h"

namespace {

// Adds nothing to the world fixture and only groups these tests under their own name.
class WaterSurfaceTest : public WorldFixture {};

TEST_F(WaterSurfaceTest, WaterCellMapsCoordinatesToTenUnitCells) {
    struct Row {
        float v;
        int cell;
    };
    // The cell is the number of whole tens minus one: 29.9 has two tens and gives 1, 30.0 gives 2.
    // Coordinates below 10 give -1, which is outside the grid, so code that indexes with the
    // result has to limit it first.
    const Row rows[] = {{20.0f, 1}, {29.9f, 1}, {30.0f, 2}, {10.0f, 0}, {5.0f, -1},
                        {0.0f, -1}, {619.9f, 60}, {620.0f, 61}, {470.0f, 46}};
    for (const Row& row : rows) {
        EXPECT_EQ(waterCell(row.v), row.cell) << "waterCell(" << row.v << ")";
    }
}

// A step gives each inner cell half the sum of its four neighbours, minus its own value from one
// step earlier, times 0.995. A lone peak of 1 thus puts 1 * 0.5 * 0.995 = 0.4975 into each
// neighbour, while the peak's own cell has only zeros around it and falls to 0.
TEST_F(WaterSurfaceTest, OneAndTwoStepsSpreadASinglePeak) {
    water.clear();
    cell(10, 10) = 1.0f;
    water.step();
    for (auto [row, column] : {std::pair{9, 10}, {11, 10}, {10, 9}, {10, 11}}) {
        EXPECT_EQ(cell(row, column), 0.4975f) << "after one step at (" << row << "," << column << ")";
    }
    EXPECT_EQ(cell(10, 10), 0.0f);
    // The old current field becomes the previous one, stored row after row. The second step needs
    // this 1.0, because it is what gets subtracted at the centre.
    EXPECT_EQ(water.previous[10 * kWaterColumns + 10], 1.0f);

    water.step();
    const float ring = 0.4975f;
    // All four neighbours hold 0.4975, so half their sum is 0.995. Taking off the earlier peak of
    // 1 leaves -0.005, and the damping makes that -0.004975.
    EXPECT_EQ(cell(10, 10), ((ring + ring + ring + ring) * 0.5f - 1.0f) * 0.995f);
    EXPECT_EQ(cell(8, 10), ring * 0.5f * 0.995f);
    // Cell (9,9) touches two cells of the ring, (9,10) and (10,9), and so gets twice the value of
    // (8,10), which touches only one.
    EXPECT_EQ(cell(9, 9), (ring + ring) * 0.5f * 0.995f);
    EXPECT_EQ(cell(9, 10), 0.0f);
    // The same three results as plain decimals with a tolerance. A change in rounding inside the
    // step can break the exact checks above while these still hold.
    EXPECT_NEAR(cell(10, 10), -0.004975f, 1e-8f);
    EXPECT_NEAR(cell(8, 10), 0.2475f, 1e-5f);
    EXPECT_NEAR(cell(9, 9), 0.495f, 1e-4f);
}

// The border cells are neighbours to the inner ones but are not stepped themselves: the step
// leaves them at zero. The value 2 in row 0 reaches row 1 as 2 * 0.5 * 0.995 = 0.995 before it
// disappears.
TEST_F(WaterSurfaceTest, ABorderValueActsOnceAndIsGoneAfterTheStep) {
    water.clear();
    cell(0, 10) = 2.0f;
    cell(40, 46) = 3.0f;
    water.step();
    EXPECT_EQ(cell(0, 10), 0.0f);
    EXPECT_EQ(cell(40, 46), 0.0f);
    EXPECT_EQ(cell(1, 10), 2.0f * 0.5f * 0.995f) << "row 1 sees row 0 as a neighbour";
    EXPECT_EQ(cell(40, 45), 3.0f * 0.5f * 0.995f) << "column 45 sees column 46 as a neighbour";
}

// Each disturbance changes its own cells of the current field and nothing else. A position
// beyond the pool lands on the nearest cell at its edge; since the three fields lie side by
// side, a stray index would land in a neighbouring field, so all three are compared.
TEST_F(WaterSurfaceTest, DisturbancesChangeOnlyTheirCells) {
    struct Row {
        const char* name;
        // A plain function pointer is enough, because the lambdas capture nothing and work on the
        // global water.
        void (*disturb)();
        std::vector<std::pair<int, int>> cells;
        float change;
    };
    // Rows come from x and columns from z, and a splash leaves out its end cell: x 100 to 140 maps
    // to 9 and 13, so rows 9 to 12 sink. Press and wake move an outside position to the nearest
    // edge cell, whereas a splash is cut to the grid and does nothing if no cell is left. A wake
    // adds 0.1 at each of its two columns, so when both land on one cell it rises by 0.2.
    const Row rows[] = {
        {"a brick from x 100 to 140, z 300 to 320, waves 1.5",
         [] { water.splash(100.0f, 140.0f, 300.0f, 320.0f); },
         {{9, 29}, {9, 30}, {10, 29}, {10, 30}, {11, 29}, {11, 30}, {12, 29}, {12, 30}},
         -22.5f},
        {"a footprint with no width does nothing", [] { water.splash(100.0f, 100.0f, 300.0f, 320.0f); }, {}, 0.0f},
        {"a reversed footprint does nothing", [] { water.splash(140.0f, 100.0f, 300.0f, 320.0f); }, {}, 0.0f},
        {"a wake at the bat's right end", [] { water.wake(340.0f, 420.0f, 430.0f); }, {{33, 41}, {33, 42}}, 0.1f},
        {"a wake whose columns coincide raises one cell twice",
         [] { water.wake(300.0f, 420.0f, 425.0f); }, {{29, 41}}, 0.2f},
        {"the ball's press", [] { water.press(31, 40); }, {{31, 40}}, -0.05f},
        {"press beyond both far edges", [] { water.press(70, 99); }, {{62, 46}}, -0.05f},
        {"press before both near edges", [] { water.press(-3, -1); }, {{0, 0}}, -0.05f},
        {"press far beyond an int's worth of cells",
         [] { water.press(waterCell(-1.0e30f), waterCell(1.0e30f)); }, {{0, 46}}, -0.05f},
        {"wake beyond the far rows and columns", [] { water.wake(5000.0f, 480.0f, 900.0f); }, {{62, 46}}, 0.2f},
        {"splash overlapping the near corner", [] { water.splash(-100.0f, 30.0f, -50.0f, 25.0f); },
         {{0, 0}, {1, 0}}, -22.5f},
        {"splash wholly beyond the far edge", [] { water.splash(700.0f, 740.0f, 100.0f, 120.0f); }, {}, 0.0f},
    };
    // The splash rows expect the depth that belongs to this wave height, -22.5, so the setting
    // must be in place before any row runs.
    settings.waveHeight = 1.5f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        water.clear();
        row.disturb();
        // Laid out as the current, previous and next fields, one after another. Only the first
        // kWaterCells entries receive changes, so a write into either of the other two fields
        // shows up as a difference.
        std::vector<float> expected(3 * kWaterCells, 0.0f);
        for (auto [r, c] : row.cells) expected[r * kWaterColumns + c] += row.change;
        std::vector<float> fields = waterCells();
        fields.insert(fields.end(), water.previous.begin(), water.previous.end());
        fields.insert(fields.end(), water.next.begin(), water.next.end());
        EXPECT_EQ(fields, expected);
    }
}

TEST_F(WaterSurfaceTest, HeightsBeyondTheGridReadItsNearestCell) {
    water.clear();
    cell(0, 0) = 1.0f;
    cell(62, 46) = 2.0f;
    EXPECT_EQ(water.height(-1, -1), 1.0f);
    // The grid has 63 rows and 47 columns, so (62, 46) is the last cell. An index one past it and
    // one a million past it both read that same cell.
    EXPECT_EQ(water.height(63, 47), 2.0f);
    EXPECT_EQ(water.height(1000000, 1000000), 2.0f);
}

TEST_F(WaterSurfaceTest, CalmWaterBuildsAFlatMeshWithTheSpareVerticesZero) {
    water.clear();
    water.buildVertices();
    const SceneVertex* v = water.vertices;
    // The surface is 60 strips of 45 quads with six vertices each, 60 * 45 * 6 = 16200. It runs in
    // steps of ten units from (20, 20) to (620, 470), and each quad carries the whole texture, so
    // u and v are only 0 or 1.
    for (int i = 0; i < 16200; ++i) {
        ASSERT_EQ(v[i].y, 0.0f) << "vertex " << i;
        ASSERT_EQ(v[i].nx, 0.0f) << "vertex " << i;
        ASSERT_EQ(v[i].ny, 1.0f) << "vertex " << i;
        ASSERT_EQ(v[i].nz, 0.0f) << "vertex " << i;
        ASSERT_TRUE(v[i].u == 0.0f || v[i].u == 1.0f) << "vertex " << i;
        ASSERT_TRUE(v[i].v == 0.0f || v[i].v == 1.0f) << "vertex " << i;
    }
    EXPECT_EQ(v[0].x, 20.0f);
    EXPECT_EQ(v[0].z, 20.0f);
    EXPECT_EQ(v[16199].x, 620.0f);
    EXPECT_EQ(v[16199].z, 470.0f);
    const SceneVertex zero{};
    // The draw takes 5520 triangles, 16560 vertices, so it also covers the 360 spare ones. They
    // have to stay zero: three equal points make a triangle with no area, and nothing of it is
    // visible.
    for (int i = 16200; i < kWaterVertexCount; ++i) {
        ASSERT_EQ(std::memcmp(&v[i], &zero, sizeof zero), 0) << "spare vertex " << i;
    }
}

TEST_F(WaterSurfaceTest, AQuadTakesItsFourCornerHeights) {
    water.clear();
    cell(5, 7) = 2.0f;   // strip 4 (x 60), quad 6 (z 80): i = 5, j = 7
    cell(6, 7) = -1.0f;
    cell(5, 8) = 4.0f;
    cell(6, 8) = 8.0f;
    water.buildVertices();
    // Strip 4, quad 6 is quad 45 * 4 + 6 = 186, which begins at vertex 1116. Its near corner is x
    // 20 + 4 * 10 = 60 and z 20 + 6 * 10 = 80.
    const SceneVertex* quad = water.vertices + 6 * (45 * 4 + 6);
    // The vertices take the corners in the order 0, 1, 2, 2, 1, 3. The sideways parts of each
    // normal are 0.05 times that vertex's height, so height 8 gives 0.4. The upward part stays 1,
    // which means the normal is not scaled to unit length.
    const SceneVertex expected[6] = {
        {60, 2, 80, 0.1f, 1, 0.1f, 0, 0},     {70, -1, 80, -0.05f, 1, -0.05f, 1, 0},
        {60, 4, 90, 0.2f, 1, 0.2f, 0, 1},     {60, 4, 90, 0.2f, 1, 0.2f, 0, 1},
        {70, -1, 80, -0.05f, 1, -0.05f, 1, 0}, {70, 8, 90, 0.4f, 1, 0.4f, 1, 1},
    };
    for (int k = 0; k < 6; ++k) {
        const SceneVertex& got = quad[k];
        const SceneVertex& want = expected[k];
        EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z && got.nx == want.nx &&
                    got.ny == want.ny && got.nz == want.nz && got.u == want.u && got.v == want.v)
            << "vertex " << k << ": got (" << got.x << "," << got.y << "," << got.z << "; "
            << got.nx << "," << got.ny << "," << got.nz << "; " << got.u << "," << got.v << ")";
    }
}

TEST_F(WaterSurfaceTest, TheBufferIsCreatedByTheVertexProcessingSettingAndFilledWhole) {
    struct Row {
        bool hardware;
        const char* buffer;
        std::vector<std::string> calls;
    };
    // 16560 vertices of 32 bytes make 529920. The software case adds 0x10 to the usage, and its
    // buffer is vb2 because both rows run on the same device and its numbering goes on.
    const Row rows[] = {
        {true, "vb1",
         {"CreateVertexBuffer(529920,0x00000200,0x00000112,2)",
          "vb1.Lock(0,529920,0x00002000)", "vb1.Unlock()"}},
        {false, "vb2",
         {"CreateVertexBuffer(529920,0x00000210,0x00000112,2)",
          "vb2.Lock(0,529920,0x00002000)", "vb2.Unlock()"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.buffer);
        settings.hardwareVertexProcessing = row.hardware;
        water.clear();
        cell(3, 4) = 1.5f;
        water.buildVertices();
        fake::clearLog();
        // Making the buffer also uploads the mesh, so buildVertices has to come first. The lock
        // covers the whole buffer, spare vertices included.
        water.createVertexBuffer();
        EXPECT_CALLS(row.calls);
        const std::vector<BYTE> bytes = fake::bufferContents(row.buffer);
        ASSERT_EQ(bytes.size(), 529920u);
        EXPECT_EQ(std::memcmp(bytes.data(), water.vertices, bytes.size()), 0);
        // Elements 0, 5, 10 and 15 are the diagonal of the 4x4 matrix, so the world transform is
        // the identity and the mesh coordinates are already world positions.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(water.world[i], (i % 5 == 0) ? 1.0f : 0.0f);
        water.release();
    }
}

TEST_F(WaterSurfaceTest, DrawSetsTheStatesOfTheSettingsAroundOneDraw) {
    struct Row {
        const char* name;
        bool environment;
        bool srcColor;
        bool destColor;
        std::vector<std::string> calls;
    };
    // Blending is switched on and off around the draw in every row, but a blend factor is set only
    // when its own setting asks for it. Environment mapping swaps the base texture and adds a
    // second stage, and that stage's two states are put back after the draw.
    const Row rows[] = {
        {"plain water, no blend factors", false, false, false,
         {"SetTransform(D3DTS_WORLD,m)", "SetStreamSource(0,vb1,32)", "SetTexture(0,tex10)",
          "SetRenderState(D3DRS_ALPHABLENDENABLE,1)", "DrawPrimitive(D3DPT_TRIANGLELIST,0,5520)",
          "SetRenderState(D3DRS_ALPHABLENDENABLE,0)"}},
        {"reflection and both blend factors", true, true, true,
         {"SetTransform(D3DTS_WORLD,m)", "SetStreamSource(0,vb1,32)", "SetTexture(0,tex9)",
          "SetTexture(1,tex11)", "SetTextureStageState(1,D3DTSS_TEXCOORDINDEX,0x00030000)",
          "SetTextureStageState(1,D3DTSS_COLOROP,4)", "SetRenderState(D3DRS_ALPHABLENDENABLE,1)",
          "SetRenderState(D3DRS_SRCBLEND,3)", "SetRenderState(D3DRS_DESTBLEND,9)",
          "DrawPrimitive(D3DPT_TRIANGLELIST,0,5520)", "SetRenderState(D3DRS_ALPHABLENDENABLE,0)",
          "SetTextureStageState(1,D3DTSS_TEXCOORDINDEX,0x00000000)",
          "SetTextureStageState(1,D3DTSS_COLOROP,1)"}},
        {"destination factor only", false, false, true,
         {"SetTransform(D3DTS_WORLD,m)", "SetStreamSource(0,vb1,32)", "SetTexture(0,tex10)",
          "SetRenderState(D3DRS_ALPHABLENDENABLE,1)", "SetRenderState(D3DRS_DESTBLEND,9)",
          "DrawPrimitive(D3DPT_TRIANGLELIST,0,5520)", "SetRenderState(D3DRS_ALPHABLENDENABLE,0)"}},
    };
    water.clear();
    water.buildVertices();
    water.createVertexBuffer();
    ASSERT_EQ(device->BeginScene(), D3D_OK);  // the draw runs inside the frame's scene
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings.environmentMapping = row.environment;
        settings.blendSrcColor = row.srcColor;
        settings.blendDestColor = row.destColor;
        fake::clearLog();
        EXPECT_EQ(water.draw(), nullptr);
        EXPECT_CALLS(row.calls);
    }
}

TEST_F(WaterSurfaceTest, AFailedDrawStepReturnsItsMessageAndStopsThere) {
    struct Row {
        const char* failing;
        const char* message;
        const char* lastCall;
    };
    const Row rows[] = {
        {"SetStreamSource", "Set Stream Source Failed.", "SetStreamSource(0,vb1,32)"},
        {"DrawPrimitive", "Draw Primitive Failed.", "DrawPrimitive(D3DPT_TRIANGLELIST,0,5520)"},
    };
    water.clear();
    water.buildVertices();
    water.createVertexBuffer();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failing);
        // Only the next call of this function fails, so the first row's failure is used up before
        // the second row runs and has to get as far as DrawPrimitive. Clearing the log afterwards
        // leaves the scripted failure in place.
        fake::setResult(row.failing, 1, E_FAIL);
        fake::clearLog();
        const char* message = water.draw();
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message, row.message);
        EXPECT_EQ(fake::calls().back(), row.lastCall);
    }
}

TEST_F(WaterSurfaceTest, WithoutABufferNothingIsUploadedOrDrawnAndReleaseIsSafe) {
    // Set before the buffer is made, so that the creation itself fails and the pointer stays null.
    fake::setResult("CreateVertexBuffer", 1, E_OUTOFMEMORY);
    water.clear();
    water.buildVertices();
    water.createVertexBuffer();
    EXPECT_EQ(water.vertexBuffer, nullptr);
    fake::clearLog();
    water.uploadVertices();
    // Without a buffer the draw does nothing and returns no message, so missing water does not
    // count as a failed frame.
    EXPECT_EQ(water.draw(), nullptr);
    water.release();
    EXPECT_CALLS(std::vector<std::string>{});
    // The vertices in main memory are given back even though there was no device buffer to
    // release.
    EXPECT_EQ(water.vertices, nullptr);
}

TEST_F(WaterSurfaceTest, ReleaseFreesTheBufferOnce) {
    water.clear();
    water.buildVertices();
    water.createVertexBuffer();
    fake::clearLog();
    water.release();
    // The first release clears the pointer, so the second finds nothing to free and the log keeps
    // a single Release call.
    water.release();
    EXPECT_CALLS(std::vector<std::string>{"vb1.Release()"});
    EXPECT_EQ(water.vertexBuffer, nullptr);
    for (const std::string& handle : fake::liveObjects()) EXPECT_NE(handle, "vb1");
}

}  // namespace
