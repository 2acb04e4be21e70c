// The game's matrices and vectors in single precision, and the sine and cosine tables.
#include "game/graphics/math.h"

#include <cmath>

AngleTables angleTables;

namespace {

// One table step, 0.02 degree, as a single-precision value; the tables are evaluated from it.
constexpr float kAngleStep = static_cast<float>(3.14159265358979323846 / 9000.0);

float length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// v - k * w, component by component.
Vector3 minusScaled(Vector3 v, float k, Vector3 w) {
    return {v.x - k * w.x, v.y - k * w.y, v.z - k * w.z};
}

// The identity with the cosine of the angle at two elements and the sine, once negated and
// once not, at two others.
Matrix rotation(int angle, int cosine1, int cosine2, int minusSine, int plusSine) {
    const float cs = angleTables.cosine[angle];
    const float sn = angleTables.sine[angle];
    Matrix result = matrixIdentity();
    result[cosine1] = cs;
    result[cosine2] = cs;
    result[minusSine] = -sn;
    result[plusSine] = sn;
    return result;
}

}  // namespace

void buildSineTable() {
    for (int i = 0; i < kAngleSteps; ++i)
        angleTables.sine[i] = static_cast<float>(std::sin(i * static_cast<double>(kAngleStep)));
}

void buildCosineTable() {
    for (int i = 0; i < kAngleSteps; ++i)
        angleTables.cosine[i] = static_cast<float>(std::cos(i * static_cast<double>(kAngleStep)));
}

Matrix matrixIdentity() {
    Matrix result;
    result[0] = result[5] = result[10] = result[15] = 1.0f;
    return result;
}

Matrix matrixZero() { return Matrix{}; }

Matrix matrixMultiply(Matrix a, Matrix b) {
    Matrix result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += b[4 * i + k] * a[4 * k + j];
            result[4 * i + j] = sum;
        }
    return result;
}

Matrix matrixTranslation(float x, float y, float z) {
    Matrix result = matrixIdentity();
    result[12] = x;
    result[13] = y;
    result[14] = z;
    return result;
}

Matrix matrixRotationX(int angle) { return rotation(angle, 5, 10, 6, 9); }
Matrix matrixRotationY(int angle) { return rotation(angle, 0, 10, 8, 2); }
Matrix matrixRotationZ(int angle) { return rotation(angle, 0, 5, 1, 4); }

// Left-handed: z looks from eye to at, u is up made perpendicular to z, x = u cross z. When up
// runs along z, world y and then world z stand in for it.
Matrix matrixLookAt(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ,
                    float upX, float upY, float upZ) {
    const Vector3 eye{eyeX, eyeY, eyeZ};
    Vector3 z{atX - eyeX, atY - eyeY, atZ - eyeZ};
    const float zLength = length(z);
    z = {z.x / zLength, z.y / zLength, z.z / zLength};

    const Vector3 up{upX, upY, upZ};
    const float d = up.z * z.z + up.x * z.x + up.y * z.y;
    Vector3 u = minusScaled(up, d, z);
    float uLength = length(u);
    constexpr float kTooShort = 1e-6f;
    if (uLength < kTooShort) {
        u = minusScaled({0.0f, 1.0f, 0.0f}, z.y, z);
        uLength = length(u);
        if (uLength < kTooShort) {
            u = minusScaled({0.0f, 0.0f, 1.0f}, z.z, z);
            uLength = length(u);
        }
    }
    u = {u.x / uLength, u.y / uLength, u.z / uLength};

    const Vector3 x{u.y * z.z - u.z * z.y, u.z * z.x - u.x * z.z, u.x * z.y - u.y * z.x};

    Matrix result = matrixIdentity();
    result[0] = x.x;
    result[1] = u.x;
    result[2] = z.x;
    result[4] = x.y;
    result[5] = u.y;
    result[6] = z.y;
    result[8] = x.z;
    result[9] = u.z;
    result[10] = z.z;
    result[12] = -vector3Dot(eye, x);
    result[13] = -vector3Dot(eye, u);
    result[14] = -vector3Dot(eye, z);
    return result;
}

// Left-handed perspective: depth near maps to 0 and far to 1.
Matrix matrixProjection(float nearPlane, float farPlane, float fovX, float fovY) {
    const float q = farPlane / (farPlane - nearPlane);
    Matrix result = matrixZero();
    result[0] = 1.0f / std::tan(fovX * 0.5f);
    result[5] = 1.0f / std::tan(fovY * 0.5f);
    result[10] = q;
    result[11] = 1.0f;
    result[14] = -(q * nearPlane);
    return result;
}

Vector3 vector3Set(float x, float y, float z) { return {x, y, z}; }

float vector3Dot(Vector3 a, Vector3 b) { return a.z * b.z + a.y * b.y + a.x * b.x; }
