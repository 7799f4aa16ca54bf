/*
 * Works out where a virtual camera would stand and look, without moving it. ComputeState starts
 * from the camera's own transform and lens, lets the body replace the position and perhaps the
 * rotation, then lets the aim replace the rotation, so a missing target leaves the earlier values
 * in force.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/camera/TargetGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
// A group's centre is computed afresh, so the result does not depend on whether the group's own
// transform has been moved yet this frame.
Vector3 TargetPosition(const Transform& target) {
    if (const auto* group = target.GetComponent<TargetGroup>()) return group->WeightedCenter();
    return target.position();
}
}  // namespace

void VirtualCamera::OnEnable() { gameObject().engine().cameras().Add(*this); }
void VirtualCamera::OnDisable() { gameObject().engine().cameras().Remove(*this); }

bool VirtualCamera::IsLive() const { return gameObject().engine().cameras().LiveVirtualCamera() == this; }

CameraState VirtualCamera::ComputeState() const {
    CameraState state;
    state.lens = lens;
    state.position = transform().position();
    state.rotation = transform().rotation();

    if (const Transform* target = follow_.get()) {
        switch (body) {
            case VirtualCameraBody::None: break;
            case VirtualCameraBody::ThirdPersonFollow: {
                const ThirdPersonFollow& s = thirdPersonFollow;
                const Quaternion rotation = target->rotation();
                const float side = Mathf::Lerp(-s.shoulderOffset.x, s.shoulderOffset.x, s.cameraSide);
                // The defaults give (0.5, -0.4 + 0.4, 0 - 2) = (0.5, 0, -2) in the target's axes.
                const Vector3 local{side, s.shoulderOffset.y + s.verticalArmLength, s.shoulderOffset.z - s.cameraDistance};
                state.position = TargetPosition(*target) + rotation * local;
                state.rotation = rotation;
                break;
            }
            case VirtualCameraBody::HardLockToTarget: state.position = TargetPosition(*target); break;
        }
    }

    if (aim == VirtualCameraAim::HardLookAt)
        if (const Transform* target = lookAt_.get()) {
            // Measured from the position the body has just set, so the aim has to come second.
            const Vector3 direction = TargetPosition(*target) - state.position;
            // Closer than about 0.00001 units there is no usable direction, so the earlier
            // rotation stays.
            if (direction.sqrMagnitude() > 1e-10f) state.rotation = Quaternion::LookRotation(direction, Vector3::up);
        }
    return state;
}

}  // namespace engine
