/*
 * Shows, fills and turns a health bar, looking its camera up again whenever the held reference is
 * empty.
 */
#include "game/gameplay/EnemyHealthView.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

void EnemyHealthView::Show() { gameObject().SetActive(true); }
void EnemyHealthView::Hide() { gameObject().SetActive(false); }
bool EnemyHealthView::IsShown() const { return gameObject().activeSelf(); }

void EnemyHealthView::SetValue(float value, float maxValue) {
    // Avoids a division by zero and leaves the previous fill in place. Otherwise 30 of 120 fills
    // 0.25.
    if (maxValue == 0.0f) return;
    if (engine::Image* image = _image.get()) image->SetFillAmount(value / maxValue);
}

void EnemyHealthView::Awake() {
    BaseMonobehaviour::Awake();
    _camera = engine::Camera::main();
}

void EnemyHealthView::LateUpdate() {
    // A pooled bar made before the level's camera, or outliving it, takes the camera there is now.
    if (!_camera) _camera = engine::Camera::main();
    const engine::Camera* camera = _camera.get();
    if (!camera) return;
    engine::Transform& t = transform();
    // The target is offset from the bar itself, so bars anywhere on screen turn parallel rather
    // than towards the camera's position.
    t.LookAt(t.position() - camera->transform().forward());
}
