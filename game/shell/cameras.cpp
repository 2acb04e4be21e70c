// The four camera presets, their follow and orbit moves, and the view and projection matrices.
#include "game/shell/cameras.h"

#include "game/state/game_state.h"
#include "game/world/table_angle.h"

namespace {

// The follow placement of each preset while playing: d is the ball's distance from the bat
// line (ball y - 419).
struct FollowRow {
    // In steps of the angle tables, as are the preset angles.
    std::int32_t angleBase;
    float tilt;       // angleX = angleBase - trunc(d * tilt)
    float depthBase;  // z = depthBase - d * depthSlope
    float depthSlope;
    float height;
    float share;  // how far the camera slides toward the bat and ball
};
// Indexed by cameraIndex, so the rows must stay in preset order.
constexpr std::array<FollowRow, 4> kFollow{{
    {12250, -0.75f, -500.0f, 0.07f, -400.0f, 0.4f},
    {11000, -0.75f, -650.0f, 0.07f, -200.0f, 0.6f},
    {13000, -0.75f, -400.0f, 0.07f, -500.0f, 0.4f},
    {10750, -1.25f, -500.0f, 0.0f, -100.0f, 0.8f},
}};

// Overwrites position, angleX and angleY outright, so nothing of the Ready orbit remains once play
// starts. For preset 0 with the ball at y = 19, d is -400, angleX 11950 and z -472.
void follow(CameraPreset& p, const FollowRow& row) {
    p.angleY = 0;
    const float d = ball.y - 419.0f;
    // The mean of the bat's two edges and the ball, so the bat weighs twice as much. Edges at 280
    // and 360 with the ball at 500 give 380, and preset 0 moves to x = -344.
    const float m = (bat.maxX + bat.minX + ball.x) * 0.33333334f;
    p.angleX = row.angleBase - static_cast<std::int32_t>(d * row.tilt);
    p.z = row.depthBase - d * row.depthSlope;  // camera 3's slope 0 keeps it at -500
    p.y = row.height;
    p.x = -320.0f - (m - 320.0f) * row.share;
}

// The first two phases advance equally and carry the camera round the table; the third, sixteen
// times slower, moves it in and out. Its sine takes the radius from 1800 at -1 to 100 at +1, and y
// from -470 to -30.
void orbit(CameraPreset& p) {
    orbitPhase[0] += speedScale * 8.0f;
    orbitPhase[1] += speedScale * 8.0f;
    orbitPhase[2] += speedScale * 0.5f;
    const int e = tableAngle(orbitPhase[0]);
    const int f = tableAngle(orbitPhase[1]);
    const int g = tableAngle(orbitPhase[2]);
    const auto& sine = angleTables.sine;
    const auto& cosine = angleTables.cosine;
    const float r = 950.0f - sine[g] * 850.0f;
    p.y = sine[g] * 220.0f - 250.0f;
    p.x = -320.0f - r * sine[e];
    p.z = -210.0f - r * cosine[f];
    // Turns against the orbit angle and goes negative once e passes 17999, which
    // wrapCameraAngles() corrects.
    p.angleY = 17999 - e;
    p.angleX = static_cast<std::int32_t>(10000.0f - sine[g] * 350.0f);
}

// Corrects by a single turn, so the input must lie within one turn of the valid range.
std::int32_t wrapOnce(std::int32_t angle) {
    if (angle < 0) angle += kAngleSteps;
    if (angle > kAngleSteps - 1) angle -= kAngleSteps;
    return angle;
}

}  // namespace

void CameraPreset::set(float px, float py, float pz, std::int32_t ax, std::int32_t ay,
                       std::int32_t az, float fov) {
    x = px;
    y = py;
    z = pz;
    angleX = ax;
    angleY = ay;
    angleZ = az;
    fieldOfView = fov;
}

// Only position, angleX and angleY change later; angleZ and the field of view keep these values.
void setCameraPresets() {
    cameraPresets[0].set(-320.0f, -400.0f, -500.0f, 11500, 0, 9000, 60.0f);
    cameraPresets[1].set(-320.0f, -450.0f, -500.0f, 11500, 0, 9000, 60.0f);
    cameraPresets[2].set(-320.0f, -500.0f, -500.0f, 11500, 0, 9000, 60.0f);
    cameraPresets[3].set(-320.0f, -500.0f, -500.0f, 11500, 0, 9000, 60.0f);
}

void wrapCameraAngles() {
    CameraPreset& p = cameraPresets[cameraIndex];
    p.angleX = wrapOnce(p.angleX);
    p.angleY = wrapOnce(p.angleY);
    p.angleZ = wrapOnce(p.angleZ);
}

// The factors are pi / 180 and 0.8 of it, so a field of 60 gives angles of 60 and 48 degrees in
// radians.
Matrix buildProjectionMatrix() {
    const float fov = cameraPresets[cameraIndex].fieldOfView;
    return matrixProjection(30.0f, 50000.0f, fov * 0.017453292f, fov * 0.013962635f);
}

// Moves the selected preset only; while paused it stays put, so the view freezes.
void updateCamera() {
    CameraPreset& p = cameraPresets[cameraIndex];
    switch (gameState) {
        case Playing: follow(p, kFollow[cameraIndex]); break;
        case Ready: orbit(p); break;
        case Paused: break;
    }
}

Matrix buildViewMatrix() {
    const CameraPreset& p = cameraPresets[cameraIndex];
    // Each later product puts its factor in front of the view so far. Matrix products do not
    // commute, so reordering these lines would change the picture.
    Matrix view = matrixLookAt(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    view = matrixMultiply(matrixTranslation(p.x, p.y, p.z), view);
    view = matrixMultiply(matrixRotationZ(p.angleZ), view);
    view = matrixMultiply(matrixRotationY(p.angleY), view);
    view = matrixMultiply(matrixRotationX(p.angleX), view);
    return view;
}
