#include "game/gameplay/BillboardSpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

void BillboardSpriteRenderer::Awake() {
    _mainCamera = engine::Camera::main();
    _initialPosition = transform().localPosition();
}

void BillboardSpriteRenderer::LateUpdate() {
    // Pooled views are often built before the level's camera exists: look again until one does.
    if (!_mainCamera) _mainCamera = engine::Camera::main();
    engine::Camera* camera = _mainCamera.get();
    if (!camera) return;
    engine::Vector3 forward = camera->transform().forward();
    forward.y = 0.0f;
    if (forward.sqrMagnitude() < 1e-8f) return;  // looking straight down: keep the last facing
    transform().SetRotation(engine::Quaternion::LookRotation(forward));
}

void BillboardSpriteRenderer::OnDisable() { transform().SetLocalPosition(_initialPosition); }
