#pragma once
// A real camera: a perspective (or orthographic) projection over the whole screen, from its
// transform. Left-handed, Y up, looking along +Z; screen pixels and viewport units start at the
// bottom-left. Screen-space z is the depth along the camera's forward, in world units.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The enabled camera tagged "MainCamera" that was switched on last, or null.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    // Vertical, in degrees; clamped to (0, 179].
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float value) { near_ = value; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float value) { far_ = value; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool value) { orthographic_ = value; }
    // Half the view's height in world units, for an orthographic camera.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float value) { orthographicSize_ = value; }

    // Width over height: the screen's unless set; ResetAspect goes back to following the screen.
    float aspect() const;
    void SetAspect(float value);
    void ResetAspect() { aspectOverride_ = 0.0f; }
    int pixelWidth() const;
    int pixelHeight() const;

    // From the near plane through the point (pixels; z ignored), unit direction.
    Ray ScreenPointToRay(Vector3 screenPosition) const;
    Ray ViewportPointToRay(Vector3 viewportPosition) const;
    // The world point at depth z (world units along forward) under the screen or viewport point.
    Vector3 ScreenToWorldPoint(Vector3 screenPosition) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPosition) const;
    // Pixels (or viewport units) and the depth along forward; a point behind the camera has z < 0.
    Vector3 WorldToScreenPoint(Vector3 worldPosition) const;
    Vector3 WorldToViewportPoint(Vector3 worldPosition) const;
    Vector3 ScreenToViewportPoint(Vector3 screenPosition) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPosition) const;

    // OpenGL's conventions, for a front end that draws through this camera. Eye space is
    // right-handed and looks down -Z: the camera's unscaled world pose undone, then z flipped. The
    // projection is OpenGL's perspective (or orthographic box) at aspect() over the clip planes, depth
    // -1 at the near plane and 1 at the far one. After the divide, ((ndc + 1) / 2) * pixel size is
    // WorldToScreenPoint's x and y for a point in view.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // The upright rotation that faces along this camera's view (its forward with the height dropped),
    // as screen-facing markers turn; false while the camera looks straight up or down. Worked out once
    // for a view direction, not once per marker: the markers of a frame share it.
    bool UprightFacing(Quaternion& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera-space point at the viewport point and depth.
    Vector3 ViewportToCamera(Vector3 viewport) const;
    float HalfHeightAt(float depth) const;

    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float aspectOverride_ = 0.0f;  // 0: follow the screen
    // The last UprightFacing, for the forward it was made from.
    mutable Vector3 facingForward_{};
    mutable Quaternion facing_ = Quaternion::identity;
    mutable bool facingValid_ = false;
};

}  // namespace engine
