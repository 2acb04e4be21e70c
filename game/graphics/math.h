// The matrix and vector operations in the Direct3D memory layout, and the sine and cosine tables.
#pragma once

#include <d3d8.h>

#include <array>

#include "game/state/game_state.h"  // Matrix, Vector3

inline constexpr int kAngleSteps = 18000;  // one unit is 0.02 degree

struct AngleTables {
    std::array<float, kAngleSteps> sine{};
    std::array<float, kAngleSteps> cosine{};
};
extern AngleTables angleTables;

void buildSineTable();
void buildCosineTable();

Matrix matrixIdentity();
Matrix matrixZero();
Matrix matrixMultiply(Matrix a, Matrix b);  // b first, then a: the product b x a
Matrix matrixTranslation(float x, float y, float z);
Matrix matrixRotationX(int angle);
Matrix matrixRotationY(int angle);
Matrix matrixRotationZ(int angle);
Matrix matrixLookAt(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ,
                    float upX, float upY, float upZ);
Matrix matrixProjection(float nearPlane, float farPlane, float fovX, float fovY);
Vector3 vector3Set(float x, float y, float z);
float vector3Dot(Vector3 a, Vector3 b);

// The matrix as SetTransform takes it: the layouts are the same.
inline const D3DMATRIX* asD3DMatrix(const Matrix& matrix) {
    static_assert(sizeof(Matrix) == sizeof(D3DMATRIX));
    return reinterpret_cast<const D3DMATRIX*>(matrix.m.data());
}
