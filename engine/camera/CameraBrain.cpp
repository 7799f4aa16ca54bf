/*
 * Copies the live virtual camera's computed pose and lens onto the real camera. Enabling registers
 * the component with the engine's camera system, whose LateUpdate then calls ManualUpdate.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void CameraBrain::OnEnable() { gameObject().engine().cameras().Add(*this); }
void CameraBrain::OnDisable() { gameObject().engine().cameras().Remove(*this); }

Camera* CameraBrain::OutputCamera() const { return GetComponent<Camera>(); }

void CameraBrain::ManualUpdate() {
    VirtualCamera* live = gameObject().engine().cameras().LiveVirtualCamera();
    active_ = Ref<VirtualCamera>(live);
    // With none live, the transform and lens keep their last values, while active_ is already
    // null.
    if (!live) return;
    const CameraState state = live->ComputeState();
    // The state is a value computed beforehand, so this move cannot change what the brain copies
    // next.
    live->transform().SetPositionAndRotation(state.position, state.rotation);
    transform().SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = OutputCamera()) {
        camera->SetFieldOfView(state.lens.fieldOfView);
        camera->SetNearClipPlane(state.lens.nearClipPlane);
        camera->SetFarClipPlane(state.lens.farClipPlane);
    }
}

}  // namespace engine
