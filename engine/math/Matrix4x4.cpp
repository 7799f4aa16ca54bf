/*
 * Wraps glm behind the engine's own matrix type. Each operation converts its operands with ToGlm,
 * lets glm compute and copies the result back with FromGlm, so glm types stay inside this source
 * file. The vector methods all go through operator* on Vector4 and differ in the w they put in and
 * what they do with the w that comes out.
 */
#include "engine/math/Matrix4x4.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

namespace engine {
namespace {

// Both are column-major with the same element order, so the storage copies over as it is.
glm::mat4 ToGlm(const Matrix4x4& a) { return glm::make_mat4(a.m.data()); }

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 out;
    std::memcpy(out.m.data(), glm::value_ptr(g), sizeof(float) * 16);
    return out;
}

}  // namespace

// The default member initializer of m is already the identity.
const Matrix4x4 Matrix4x4::identity{};

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    return FromGlm(glm::translate(glm::mat4(1.0f), glm::vec3(offset.x, offset.y, offset.z)));
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    return FromGlm(glm::scale(glm::mat4(1.0f), glm::vec3(scale.x, scale.y, scale.z)));
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    // The quaternion's own product rotates points the same way: the handedness is in how the world
    // reads the axes, not in the arithmetic. glm takes w first.
    const glm::quat q(rotation.w, rotation.x, rotation.y, rotation.z);
    // mat4_cast does not normalize, so the quaternion must have unit length for the result to be a
    // pure rotation.
    return FromGlm(glm::mat4_cast(q));
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The rightmost factor acts first. With scale 2, no rotation and position (10, 0, 0), the
    // point (1, 0, 0) goes to (12, 0, 0); the opposite order would give 22.
    return Translate(position) * Rotate(rotation) * Scale(scale);
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // The RH_NO variant fixes handedness and depth range whatever glm's configuration macros
    // select. glm wants the angle in radians.
    return FromGlm(glm::perspectiveRH_NO(glm::radians(fovYDegrees), aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return FromGlm(glm::orthoRH_NO(left, right, bottom, top, zNear, zFar));
}

// A singular matrix, such as a scale with a zero component, has no inverse, and glm does not
// report it.
Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }

Matrix4x4 Matrix4x4::transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    const Vector4 v = *this * Vector4{point.x, point.y, point.z, 1.0f};
    // A w of 0, as for a point in the eye plane of a perspective matrix, has no finite projection;
    // dividing by 1 returns the raw x, y and z instead.
    const float w = v.w != 0.0f ? v.w : 1.0f;
    return {v.x / w, v.y / w, v.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    const Vector4 v = *this * Vector4{point.x, point.y, point.z, 1.0f};
    return {v.x, v.y, v.z};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& vector) const {
    // Scale still applies, so a unit direction may come out with another length.
    const Vector4 v = *this * Vector4{vector.x, vector.y, vector.z, 0.0f};
    return {v.x, v.y, v.z};
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    const glm::vec4 r = ToGlm(*this) * glm::vec4(v.x, v.y, v.z, v.w);
    return {r.x, r.y, r.z, r.w};
}

// b is applied first: (a * b) * v equals a * (b * v), apart from rounding.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

}  // namespace engine
