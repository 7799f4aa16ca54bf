#pragma once
// Moves the aim point under the screen's centre when the player fires: what the centre ray meets,
// or a point 50 units out when it meets nothing. Also shows and hides the crosshair.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace engine

class CrosshairTransition : public BaseMonobehaviour {
public:
    static constexpr float kRayDistance = 1000.0f;
    static constexpr float kMissDistance = 50.0f;

    engine::Ref<engine::Camera> mainCamera;
    int raycastLayer = 0;  // layer mask
    engine::Ref<engine::Transform> targetPoint;

    // The camera pivot the level manager follows.
    engine::Transform* followPoint() const { return _followPoint.get(); }
    void SetFollowPoint(engine::Transform* point) { _followPoint = point; }

    // Later fire notices go to Switch; the crosshair starts hidden.
    void Init(std::shared_ptr<ReactiveEvent<bool>> onFire, engine::RectTransform* crosshair,
              std::shared_ptr<ReactiveEvent<bool>> onReadyShot);
    // On a shot, the target point moves to the aim point; nothing otherwise.
    void Switch(bool fire);
    engine::Vector3 GetAimPoint(const engine::Camera& camera) const;
    void ShowCrosshair(bool show);

    void OnDestroy() override;

private:
    engine::Ref<engine::Transform> _followPoint;
    std::shared_ptr<ReactiveEvent<bool>> _onFire;
    std::shared_ptr<ReactiveEvent<bool>> _onReadyFire;
    std::vector<engine::DisposablePtr> _disposables;
    engine::Ref<engine::RectTransform> _transform;
};
