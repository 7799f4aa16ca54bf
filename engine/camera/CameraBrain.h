#pragma once
// Sits on the real camera. Once a frame, after every late hook, it takes the live virtual camera's
// pose and lens (the brain cuts: no blend is simulated, whatever defaultBlend says) and writes them
// to its own transform and its Camera. The live virtual camera's transform is moved to that pose too.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class VirtualCamera;

struct CameraBlendDefinition {
    enum class Style { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };
    Style style = Style::EaseInOut;
    float time = 2.0f;  // seconds
};

class CameraBrain : public Component {
public:
    // Kept for the data; blends are cuts here, so aim rays always start from the live pose.
    CameraBlendDefinition defaultBlend;

    // The virtual camera posed last; null before the first pose or when none was live.
    VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
    bool IsLive(const VirtualCamera& camera) const { return active_.get() == &camera; }
    Camera* OutputCamera() const;

    // Poses now. The loop calls it once a frame after the late hooks.
    void ManualUpdate();

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> active_;
};

}  // namespace engine
