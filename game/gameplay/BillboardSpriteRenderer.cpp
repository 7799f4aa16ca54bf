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
    // Shared by every marker facing this camera; looking straight down keeps the last facing.
    engine::Quaternion facing;
    if (camera->UprightFacing(facing)) transform().SetRotation(facing);
}

void BillboardSpriteRenderer::OnDisable() { transform().SetLocalPosition(_initialPosition); }
