#pragma once
// The marker above an enemy's head: faces the screen each late frame and goes back to its first local
// position whenever it is hidden, so a reused view starts where the template put it.
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class BillboardSpriteRenderer : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    const engine::Vector3& InitialPosition() const { return _initialPosition; }

private:
    engine::Ref<engine::Camera> _mainCamera;
    engine::Vector3 _initialPosition;
};
