// The matrix arithmetic of the transform calls (MultiplyTransform), in Direct3D's row-vector
// convention, for every device of the platform.
#pragma once

#include <d3d8types.h>

namespace platform_core {

inline D3DMATRIX identityMatrix() noexcept {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// a · b: first a, then b.
inline D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) noexcept {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

}  // namespace platform_core
