// The math library's worked values, to the last bit where the game's single precision fixes
// them.
#include "game/graphics/math.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

namespace {

// Nine significant digits are enough to tell any two floats apart, so a difference in the last bit
// is visible in the output. A bar separates the rows: element 0 gets no prefix, elements 4, 8 and
// 12 get the bar, the others a space.
std::string describe(const Matrix& m) {
    std::ostringstream out;
    out.precision(9);
    for (int i = 0; i < 16; ++i) out << (i % 4 == 0 ? (i ? " | " : "") : " ") << m[i];
    return out.str();
}

// With the default tolerance of 0 the check is plain equality, except that 0 and -0 count as
// equal. Pass a tolerance only where rounding is expected.
void expectMatrix(const Matrix& got, const std::array<float, 16>& want, float tolerance = 0.0f) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "element " << i << " of " << describe(got);
}

// Both tables must be filled before a rotation matrix is made, as the rotations take their sines
// and cosines from them.
class MathLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        buildSineTable();
        buildCosineTable();
    }
};

// An index counts steps of 1/18000 turn, so 4500 is a quarter turn and 9000 a half. The rounded
// step leaves a quarter turn about 3.8e-8 off, and twice that at 9000. For index 1 the true cosine
// is 1 - 6.1e-8, and the nearest float is the one just below 1, 0.99999994.
TEST_F(MathLibrary, AngleTablesHoldTheSingleRoundingOfEachAngle) {
    struct Row {
        const char* name;
        float got;
        float want;
    };
    const Row rows[] = {
        {"sine[0]", angleTables.sine[0], 0.0f},
        {"cosine[0]", angleTables.cosine[0], 1.0f},
        {"sine[4500]", angleTables.sine[4500], 1.0f},
        {"cosine[4500], off 0 by the rounding of the step", angleTables.cosine[4500], 3.8361414e-8f},
        {"cosine[9000]", angleTables.cosine[9000], -1.0f},
        {"sine[9000]", angleTables.sine[9000], 7.6722827e-8f},
        {"cosine[1]", angleTables.cosine[1], 0.99999994f},
        {"sine[13500]", angleTables.sine[13500], -1.0f},
    };
    for (const Row& row : rows) EXPECT_EQ(row.got, row.want) << row.name;
}

// Points are row vectors and the translation sits in elements 12 to 14.
TEST_F(MathLibrary, MultiplyAppliesTheSecondOperandFirst) {
    const Matrix rotation = matrixRotationZ(4500);
    const float c = angleTables.cosine[4500];
    // Rotation first, then translation: the translation row is untouched.
    expectMatrix(matrixMultiply(matrixTranslation(1, 2, 3), rotation),
                 {c, -1, 0, 0, 1, c, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    // Translation first, then rotation: (1, 2, 3) turns into (2, -1, 3).
    const Matrix turned = matrixMultiply(rotation, matrixTranslation(1, 2, 3));
    // x is 1*c + 2*1 and y is 1*(-1) + 2*c. Since c is 3.8e-8 and not 0, y misses -1 by a last
    // bit, hence the tolerance.
    expectMatrix(turned, {c, -1, 0, 0, 1, c, 0, 0, 0, 0, 1, 0, 2, -1, 3, 1}, 1e-6f);
    EXPECT_EQ(turned[12], 1.0f * c + 2.0f * 1.0f) << "row 3 sums in k order, single precision";
}

TEST_F(MathLibrary, MultiplyMayWriteOverAnOperand) {
    Matrix m = matrixTranslation(5, 6, 7);
    // The translation is applied first and then turned: y becomes 6*c + 7 = 7 and z becomes -6 +
    // 7*c = -6, while x stays 5. Had the result been written into m during the sums, later
    // elements would use changed inputs.
    m = matrixMultiply(matrixRotationX(4500), m);
    expectMatrix(m, {1, 0, 0, 0, 0, angleTables.cosine[4500], -1, 0, 0, 1, angleTables.cosine[4500], 0,
                     5, 7, -6, 1},
                 1e-5f);
}

TEST_F(MathLibrary, RotationsTurnTheUnitVectorsTheGamesWay) {
    struct Row {
        const char* name;
        Matrix m;
        int row;  // the unit row vector that is turned: its image is that row of the matrix
        std::array<float, 3> want;
    };
    const float c = angleTables.cosine[4500];
    const Row rows[] = {
        {"X: (0, 1, 0) goes to (0, cs, -sn)", matrixRotationX(4500), 1, {0, c, -1}},
        {"Y: (1, 0, 0) goes to (cs, 0, sn)", matrixRotationY(4500), 0, {c, 0, 1}},
        {"Z: (1, 0, 0) goes to (cs, -sn, 0)", matrixRotationZ(4500), 0, {c, -1, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Row r starts at element 4 * r, so the X case compares elements 4 to 6.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(r.m[4 * r.row + j], r.want[j]) << "column " << j;
        EXPECT_EQ(r.m[15], 1.0f);
    }
}

TEST_F(MathLibrary, LookAtAndItsFallbacks) {
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    {
        SCOPED_TRACE("looking along z with y up is the identity");
        expectMatrix(matrixLookAt(0, 0, 0, 0, 0, 1, 0, 1, 0), identity);
    }
    {
        SCOPED_TRACE("up along z takes the first fallback and is still the identity");
        // An up vector parallel to the view gives no sideways axis, so another up must be used;
        // y-up yields the same matrix as the block before.
        expectMatrix(matrixLookAt(0, 0, 0, 0, 0, 1, 0, 0, 1), identity);
    }
    {
        SCOPED_TRACE("looking along y with y up takes both fallbacks");
        // The columns are the camera's axes: right (-1, 0, 0), up (0, 0, 1), view (0, 1, 0). So
        // the last fallback takes z as up.
        expectMatrix(matrixLookAt(0, 0, 0, 0, 1, 0, 0, 1, 0),
                     {-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1});
    }
    {
        SCOPED_TRACE("an eye away from the origin moves into row 3");
        // Row 3 holds the eye's negated distances along the three axes, which are the world's own
        // here.
        expectMatrix(matrixLookAt(3, 4, 5, 3, 4, 6, 0, 1, 0),
                     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, -4, -5, 1});
    }
}

TEST_F(MathLibrary, ProjectionOfTheGamesCamera) {
    // The angles are 60 and 48 degrees, and the scales are the cotangents of their halves: cot 30
    // = 1.732 and cot 24 = 2.246. Depth 30 maps to 30 * p[10] + p[14] = 0, and depth 50000 to 1
    // after the division by w, which equals z.
    const Matrix p = matrixProjection(30.0f, 50000.0f, 1.0471976f, 0.83775806f);
    expectMatrix(p, {1.7320508f, 0, 0, 0, 0, 2.2460368f, 0, 0, 0, 0, 1.0006003f, 1, 0, 0, -30.018009f, 0},
                 1e-6f * 30);
    EXPECT_EQ(p[10], 50000.0f / 49970.0f);
    EXPECT_EQ(p[14], -(p[10] * 30.0f));
}

TEST_F(MathLibrary, VectorsAndTheFixedMatrices) {
    const Vector3 a = vector3Set(1, 2, 3);
    EXPECT_EQ(a.x, 1.0f);
    EXPECT_EQ(a.y, 2.0f);
    EXPECT_EQ(a.z, 3.0f);
    EXPECT_EQ(vector3Dot(a, vector3Set(4, 5, 6)), 32.0f);
    // The sum runs z, y, x: with these values x first would lose the 1.
    EXPECT_EQ(vector3Dot(vector3Set(1, 1e8f, -1e8f), vector3Set(1, 1, 1)), 1.0f);
    // The empty braces stand for sixteen zeros.
    expectMatrix(matrixZero(), {});
    expectMatrix(matrixTranslation(1, 2, 3), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
}

}  // namespace
