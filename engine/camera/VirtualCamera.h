#pragma once
// A virtual camera: a pose and a lens that a brain copies to the real camera while this one is live
// (the highest priority among those switched on). The body places it, the aim turns it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

struct LensSettings {
    float fieldOfView = 60.0f;  // vertical degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

// Over-the-shoulder placement from the follow target's position and rotation: the shoulder offset
// (x mirrored by cameraSide: 0 left, 1 right), raised by the vertical arm, then cameraDistance back
// along the target's forward; it looks the way the target faces.
struct ThirdPersonFollow {
    Vector3 shoulderOffset{0.5f, -0.4f, 0.0f};
    float verticalArmLength = 0.4f;
    float cameraSide = 1.0f;
    float cameraDistance = 2.0f;
    // Seconds to catch up per local axis. Kept as data; the brain cuts, so no damping is applied.
    Vector3 damping{0.1f, 0.5f, 0.3f};
};

enum class VirtualCameraBody {
    None,               // the virtual camera's own position
    ThirdPersonFollow,  // see ThirdPersonFollow; needs a follow target
    HardLockToTarget,   // the follow target's position
};

enum class VirtualCameraAim {
    None,        // the body's rotation (the follow target's for a third-person body), else its own
    HardLookAt,  // straight at the look-at target
};

struct CameraState {
    Vector3 position;
    Quaternion rotation;
    LensSettings lens;
};

class VirtualCamera : public Component {
public:
    int priority() const { return priority_; }
    void SetPriority(int value) { priority_ = value; }

    // A follow or look-at target carrying a TargetGroup counts at the group's weighted centre.
    Transform* follow() const { return follow_.get(); }
    void SetFollow(Transform* target) { follow_ = Ref<Transform>(target); }
    Transform* lookAt() const { return lookAt_.get(); }
    void SetLookAt(Transform* target) { lookAt_ = Ref<Transform>(target); }

    LensSettings lens;
    VirtualCameraBody body = VirtualCameraBody::None;
    VirtualCameraAim aim = VirtualCameraAim::None;
    ThirdPersonFollow thirdPersonFollow;  // used when body is ThirdPersonFollow

    // The third-person settings, or null when the body is another kind.
    ThirdPersonFollow* GetThirdPersonFollow() {
        return body == VirtualCameraBody::ThirdPersonFollow ? &thirdPersonFollow : nullptr;
    }

    // Where the camera would be now. A body or aim whose target is missing (or destroyed) keeps the
    // virtual camera's own position or rotation.
    CameraState ComputeState() const;
    // The one the brains pose from, as things stand now (highest priority, latest on ties).
    bool IsLive() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
};

}  // namespace engine
