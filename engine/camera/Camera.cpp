/*
 * Converts points between screen pixels, viewport coordinates (0 to 1 across the view) and the
 * world, and builds the matrices for drawing. Screen conversions go through the viewport ones,
 * which rest on HalfHeightAt, where perspective and orthographic views differ. In all of them z is
 * the depth along the camera's forward axis, not the distance to the point. Cameras join the
 * engine's camera list when enabled and leave it when disabled.
 */
#include "engine/camera/Camera.h"

#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/math/Mathf.h"

namespace engine {

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->cameras().main() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->cameras().allCameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() { gameObject().engine().cameras().Add(*this); }
void Camera::OnDisable() { gameObject().engine().cameras().Remove(*this); }

// The limits keep the tangent in HalfHeightAt above zero and finite; at 180 degrees the half angle
// would be 90, where it has no finite value.
void Camera::SetFieldOfView(float degrees) { fieldOfView_ = Mathf::Clamp(degrees, 1e-5f, 179.0f); }

float Camera::aspect() const {
    // Zero means no override, so the shape follows the screen. SetAspect stores zero for a
    // negative value or NaN too.
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

void Camera::SetAspect(float value) { aspectOverride_ = value > 0.0f ? value : 0.0f; }

int Camera::pixelWidth() const { return gameObject().engine().screen().width(); }
int Camera::pixelHeight() const { return gameObject().engine().screen().height(); }

// Half the height of the view at a depth, in world units. At 60 degrees and depth 10 it is 10 *
// tan(30°), about 5.77; an orthographic view has the same height at every depth.
float Camera::HalfHeightAt(float depth) const {
    if (orthographic_) return orthographicSize_;
    return depth * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::ViewportToCamera(Vector3 v) const {
    const float h = HalfHeightAt(v.z);
    // Maps 0..1 to -1..1 around the centre and scales it. With h 5 and aspect 2, a viewport x of
    // 0.75 becomes 0.5 * 5 * 2 = 5.
    return {(2.0f * v.x - 1.0f) * h * aspect(), (2.0f * v.y - 1.0f) * h, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Ray Camera::ViewportPointToRay(Vector3 viewportPosition) const {
    const Transform& t = transform();
    const Quaternion rotation = t.rotation();
    // The ray starts on the near plane, so the z passed in is ignored. In perspective the offset
    // from the camera to that point is also the direction; orthographic rays all run along
    // forward.
    const Vector3 onNear = ViewportToCamera({viewportPosition.x, viewportPosition.y, near_});
    const Vector3 origin = t.position() + rotation * onNear;
    return Ray(origin, orthographic_ ? rotation * Vector3::forward : rotation * onNear);
}

Ray Camera::ScreenPointToRay(Vector3 screenPosition) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPosition));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPosition) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToCamera(viewportPosition);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPosition) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPosition));
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPosition) const {
    const Transform& t = transform();
    // Undoes the camera's position and then its rotation, the reverse of ViewportToWorldPoint. A
    // point behind the camera gets a negative z, and in perspective its x and y come out mirrored,
    // so callers need to check z.
    const Vector3 p = Quaternion::Inverse(t.rotation()) * (worldPosition - t.position());
    float h = HalfHeightAt(p.z);
    // On the camera plane the projection has no finite answer; keep the sign and stay finite.
    if (std::fabs(h) < 1e-7f) h = h < 0.0f ? -1e-7f : 1e-7f;
    // The inverse of ViewportToCamera: x 5 with h 5 and aspect 2 gives (0.5 + 1) * 0.5 = 0.75.
    return {(p.x / (h * aspect()) + 1.0f) * 0.5f, (p.y / h + 1.0f) * 0.5f, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPosition) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPosition));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Applied from right to left: move, turn, then flip z. The flip makes the view look along
    // negative z, while the transform's forward is positive z.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::Rotate(Quaternion::Inverse(t.rotation())) *
           Matrix4x4::Translate(-t.position());
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic_) {
        const float h = orthographicSize_;
        return Matrix4x4::Ortho(-h * a, h * a, -h, h, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

// Gives the camera's heading with the tilt removed, reusing the last rotation while forward is
// exactly the same. When it returns false, out is left untouched.
bool Camera::UprightFacing(Quaternion& out) const {
    const Vector3 forward = transform().forward();
    if (!facingValid_ ||
        !(forward.x == facingForward_.x && forward.y == facingForward_.y && forward.z == facingForward_.z)) {
        Vector3 flat = forward;
        flat.y = 0.0f;
        facingForward_ = forward;
        // The limit is on the squared length, so a horizontal part shorter than 0.0001 counts as
        // none and never reaches LookRotation.
        facingValid_ = flat.sqrMagnitude() >= 1e-8f;
        // An invalid entry is made again next time: looking straight down keeps no facing.
        if (!facingValid_) return false;
        facing_ = Quaternion::LookRotation(flat);
    }
    out = facing_;
    return true;
}

}  // namespace engine
