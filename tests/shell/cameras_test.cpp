// The camera presets, their follow and orbit placements, the angle wrap and the matrices.
#include "game/shell/cameras.h"

#include "tests/world/world_fixture.h"

namespace {

// Checks the four camera presets by setting the globals that steer them, running one step and
// reading cameraPresets back. In updateCamera(), gameState picks between following bat and ball,
// orbiting from orbitPhase and standing still, while cameraIndex picks the preset that moves.
// Angles count 18000 to the full turn, so 9000 is half a turn, and they index angleTables
// directly. SetUp() needs the world set up first, then loads the presets and seats the ball, so
// each test starts from the same placement.
class CamerasTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        setCameraPresets();
        bat.place(300.0f, 420.0f);
        bat.seatBall();
    }
    // Multiplies the point as a row vector, with the translation in m[12] to m[14]. There is no
    // divide by w, so this suits the view matrix but not a projection.
    static Vector3 transform(const Matrix& m, float x, float y, float z) {
        return {x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                x * m[2] + y * m[6] + z * m[10] + m[14]};
    }
};

TEST_F(CamerasTest, StartUpSetsTheFourPresets) {
    const float heights[4] = {-400.0f, -450.0f, -500.0f, -500.0f};
    for (int i = 0; i < 4; ++i) {
        const CameraPreset& p = cameraPresets[i];
        SCOPED_TRACE("preset " + std::to_string(i));
        EXPECT_EQ(p.x, -320.0f);
        EXPECT_EQ(p.y, heights[i]);
        EXPECT_EQ(p.z, -500.0f);
        EXPECT_EQ(p.angleX, 11500);
        EXPECT_EQ(p.angleY, 0);
        EXPECT_EQ(p.angleZ, 9000);
        EXPECT_EQ(p.fieldOfView, 60.0f);
    }
}

TEST_F(CamerasTest, WhilePlayingEachPresetFollowsBatAndBall) {
    struct Row {
        const char* name;
        int camera;
        float batMinX, ballX, ballY;
        std::int32_t angleX;
        float x, y, z;
    };
    // The z terms hold (ball.y - 419) * 0.07: a ball at 417 gives -2 and z = -499.86 for camera 0,
    // and one at 219 gives -200 and z = -386 for camera 2. The sums stay written out because the
    // checks below compare floats exactly, so an expected value must round just as the computed
    // one does.
    const Row rows[] = {
        {"camera 0, ball resting on the bat at the start", 0, 300.0f, 320.0f, 417.0f, 12249,
         -320.0f, -400.0f, -500.0f - (-2.0f * 0.07f)},
        {"camera 1, ball resting at the start", 1, 300.0f, 320.0f, 417.0f, 10999, -320.0f,
         -200.0f, -650.0f - (-2.0f * 0.07f)},
        {"camera 2, ball half-way up", 2, 300.0f, 320.0f, 219.0f, 12850, -320.0f, -500.0f,
         -400.0f - (-200.0f * 0.07f)},
        {"camera 3, ball at the far wall", 3, 300.0f, 320.0f, 21.0f, 10253, -320.0f, -100.0f,
         -500.0f},
        {"camera 0, bat and ball at the right", 0, 500.0f, 520.0f, 417.0f, 12249,
         -320.0f - ((540.0f + 500.0f + 520.0f) * 0.33333334f - 320.0f) * 0.4f, -400.0f,
         -500.0f - (-2.0f * 0.07f)},
    };
    gameState = Playing;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cameraIndex = row.camera;
        bat.place(row.batMinX, 420.0f);
        ball.x = row.ballX;
        ball.y = row.ballY;
        // A stray value, so the zero expected below shows that the update writes angleY itself.
        cameraPresets[row.camera].angleY = 123;
        updateCamera();
        const CameraPreset& p = cameraPresets[row.camera];
        EXPECT_EQ(p.angleX, row.angleX);
        EXPECT_EQ(p.angleY, 0);
        EXPECT_EQ(p.angleZ, 9000);
        EXPECT_EQ(p.x, row.x);
        EXPECT_EQ(p.y, row.y);
        EXPECT_EQ(p.z, row.z);
    }
    // Camera 0 still holds the last row: the bat's edges at 500 and 540 and the ball at 520
    // average 520, which is 200 past 320, and 0.4 of that takes x from -320 to -400.
    EXPECT_FLOAT_EQ(cameraPresets[0].x, -400.0f);
    EXPECT_FLOAT_EQ(cameraPresets[1].z, -649.86f);
}

TEST_F(CamerasTest, FollowAnglesStayInTheTableForEveryBallInPlay) {
    gameState = Playing;
    for (int camera = 0; camera < 4; ++camera) {
        cameraIndex = camera;
        for (float y = 21.0f; y <= 459.9f; y += 0.7f) {
            ball.y = y;
            updateCamera();
            // This must be a copy, because wrapCameraAngles() changes the preset in place. An
            // unchanged angle afterwards means the follow angle was already in range.
            const CameraPreset before = cameraPresets[camera];
            wrapCameraAngles();
            ASSERT_EQ(cameraPresets[camera].angleX, before.angleX) << "camera " << camera << " y " << y;
            ASSERT_GE(before.angleX, 0);
            ASSERT_LT(before.angleX, 18000);
        }
    }
}

TEST_F(CamerasTest, InReadyThePresetOrbitsFromTheLoadPhases) {
    gameState = Ready;
    cameraIndex = 1;
    updateCamera();
    const CameraPreset& p = cameraPresets[1];
    // One update from zero phases adds 8, 8 and 0.5. The third still reads index 0, so the height
    // stays at its middle value of -250.
    EXPECT_EQ(orbitPhase, (std::array<float, 3>{8.0f, 8.0f, 0.5f}));
    const float r = 950.0f;
    EXPECT_EQ(p.y, -250.0f);
    EXPECT_EQ(p.x, -320.0f - r * angleTables.sine[8]);
    EXPECT_EQ(p.z, -210.0f - r * angleTables.cosine[8]);
    EXPECT_EQ(p.angleY, 17991);
    EXPECT_EQ(p.angleX, 10000);
    EXPECT_EQ(cameraPresets[0].angleY, 0) << "only the current preset moves";

    speedScale = 2.0f;
    // Doubling speedScale doubles the steps to 16, 16 and 1, so the phases land on 18015, 18015
    // and 9000.
    orbitPhase = {17999.0f, 17999.0f, 4500.0f * 2.0f - 1.0f};
    updateCamera();
    EXPECT_EQ(p.angleY, 17999 - 15) << "phase 18015 reads as index 15";
    EXPECT_EQ(p.y, angleTables.sine[9000] * 220.0f - 250.0f);
    EXPECT_EQ(orbitPhase[0], 18015.0f) << "the phases themselves are never reduced";
}

TEST_F(CamerasTest, WhilePausedTheCameraStandsStill) {
    gameState = Paused;
    const CameraPreset before = cameraPresets[0];
    updateCamera();
    EXPECT_EQ(cameraPresets[0].x, before.x);
    EXPECT_EQ(cameraPresets[0].angleX, before.angleX);
    EXPECT_EQ(orbitPhase, (std::array<float, 3>{}));
}

TEST_F(CamerasTest, WrapBringsEachAngleBackOnce) {
    struct Row {
        std::int32_t in;
        std::int32_t out;
    };
    // The pair 36005 and 18005 pins the single correction: one turn comes off, even if the result
    // is still out of range.
    const Row rows[] = {{-1, 17999}, {-18000, 0}, {18000, 0}, {17999, 17999}, {0, 0}, {36005, 18005}};
    for (const Row& row : rows) {
        cameraPresets[2].angleX = row.in;
        cameraPresets[2].angleY = row.in;
        cameraPresets[2].angleZ = row.in;
        cameraIndex = 2;
        wrapCameraAngles();
        EXPECT_EQ(cameraPresets[2].angleX, row.out) << row.in;
        EXPECT_EQ(cameraPresets[2].angleY, row.out) << row.in;
        EXPECT_EQ(cameraPresets[2].angleZ, row.out) << row.in;
    }
    cameraPresets[0].angleX = -5;
    wrapCameraAngles();
    EXPECT_EQ(cameraPresets[0].angleX, -5) << "only the current preset";
}

TEST_F(CamerasTest, TheProjectionIsSixtyByFortyEightDegrees) {
    const Matrix p = buildProjectionMatrix();
    // The first two are 1/tan(30) and 1/tan(24) degrees, from half of each viewing angle. Dividing
    // p[14] by p[10] gives a near plane at 30, and p[10] = far / (far - near) then puts the far
    // plane at about 50000.
    EXPECT_FLOAT_EQ(p[0], 1.7320508f);
    EXPECT_FLOAT_EQ(p[5], 2.2460368f);
    EXPECT_FLOAT_EQ(p[10], 1.0006003f);
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_FLOAT_EQ(p[14], -30.018009f);
}

TEST_F(CamerasTest, TheViewTranslatesThenTurnsAboutZYAndX) {
    const Matrix view = buildViewMatrix();  // preset 0: eye at (320, 400, 500)
    // The eye reaches the origin only if the translation comes before the turns.
    const Vector3 eye = transform(view, 320.0f, 400.0f, 500.0f);
    EXPECT_NEAR(eye.x, 0.0f, 1e-3f);
    EXPECT_NEAR(eye.y, 0.0f, 1e-3f);
    EXPECT_NEAR(eye.z, 0.0f, 1e-3f);
    // One unit up from the eye: half a turn about z makes it (0, -1, 0), then 11500 about x.
    const Vector3 up = transform(view, 320.0f, 401.0f, 500.0f);
    // 11500 is 230 degrees, with a cosine of about -0.643, so up.y comes out near +0.643 and up in
    // the world stays up in the view.
    const float cs = angleTables.cosine[11500];
    const float sn = angleTables.sine[11500];
    EXPECT_NEAR(up.x, 0.0f, 1e-4f);
    EXPECT_NEAR(up.y, -cs, 1e-4f);
    EXPECT_NEAR(up.z, sn, 1e-4f);
}

}  // namespace
