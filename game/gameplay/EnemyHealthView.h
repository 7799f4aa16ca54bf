#pragma once
// The health bar above a target: a filled image that turns each late frame to face along the main
// camera's view, so it reads flat on the screen. The unit views and models show and hide it; the test
// range's dummies fill it.
#include "engine/core/Ref.h"
#include "game/core/BaseMonobehaviour.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine

class EnemyHealthView : public BaseMonobehaviour {
public:
    engine::Ref<engine::Image> _image;  // filled
    engine::Ref<engine::Camera> _camera;

    void Show();
    void Hide();
    bool IsShown() const;

    // The fill is value / max; nothing for a maximum of 0.
    void SetValue(float value, float maxValue);

    // Takes the scene's main camera.
    void Awake() override;
    void LateUpdate() override;
};
