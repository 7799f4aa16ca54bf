#pragma once
// A 4x4 float matrix, column-major (element (row, col) at m[col * 4 + row]), as OpenGL takes it.
// Points are column vectors: M * p. glm does the arithmetic inside; the game never sees glm.
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Matrix4x4 identity;

    float operator()(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float& operator()(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Scale(const Vector3& scale);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    // OpenGL's perspective: right-handed eye space looking down -Z, depth mapped to -1..1.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // OpenGL's orthographic box, the same conventions.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    // With w = 1, divided by the resulting w (projective).
    Vector3 MultiplyPoint(const Vector3& point) const;
    // With w = 1 and no division: for affine matrices.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // With w = 0: directions ignore the translation.
    Vector3 MultiplyVector(const Vector3& vector) const;
    Vector4 operator*(const Vector4& v) const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
};

}  // namespace engine
