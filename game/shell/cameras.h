// The four camera presets, their follow and orbit moves, and the view and projection matrices.
#pragma once

#include <array>
#include <cstdint>

#include "game/graphics/math.h"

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

void setCameraPresets();
void wrapCameraAngles();
Matrix buildProjectionMatrix();
void updateCamera();
Matrix buildViewMatrix();

void resetCamerasForLoad();
