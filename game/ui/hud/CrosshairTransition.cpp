/*
 * Places a target where a ray through the middle of the screen lands each time a fire notice
 * arrives. Init connects the signal and the crosshair, while the camera, layer mask and target are
 * read at each shot and may be set later.
 */
#include "game/ui/hud/CrosshairTransition.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"

void CrosshairTransition::Init(std::shared_ptr<ReactiveEvent<bool>> onFire, engine::RectTransform* crosshair,
                               std::shared_ptr<ReactiveEvent<bool>> onReadyShot) {
    _onFire = std::move(onFire);
    _onReadyFire = std::move(onReadyShot);
    _transform = crosshair;
    if (_onFire)
        _disposables.push_back(DisposeOnDestroy(_onFire->SubscribeWithSkip([this](const bool& v) { Switch(v); })));
    // Works through _transform, so it has to follow that assignment.
    ShowCrosshair(false);
}

void CrosshairTransition::Switch(bool fire) {
    if (!fire) return;
    engine::Transform* target = targetPoint.get();
    const engine::Camera* camera = mainCamera.get();
    if (target && camera) target->SetPosition(GetAimPoint(*camera));
}

engine::Vector3 CrosshairTransition::GetAimPoint(const engine::Camera& camera) const {
    const engine::Screen& screen = camera.gameObject().engine().screen();
    // Whole-number division drops an odd pixel: a width of 1125 gives 562.
    const engine::Vector3 centre(static_cast<float>(screen.width() / 2), static_cast<float>(screen.height() / 2), 0.0f);
    const engine::Ray ray = camera.ScreenPointToRay(centre);
    engine::RaycastHit hit;
    // A hit can lie up to 1000 units away, yet a miss falls back to 50, so the target can jump
    // nearer when the centre slides off a distant object.
    if (engine::Physics::Raycast(ray, hit, kRayDistance, raycastLayer)) return hit.point;
    return ray.GetPoint(kMissDistance);
}

void CrosshairTransition::ShowCrosshair(bool show) {
    if (engine::RectTransform* crosshair = _transform.get()) crosshair->gameObject().SetActive(show);
}

void CrosshairTransition::OnDestroy() {
    auto disposables = std::move(_disposables);
    _disposables.clear();
    for (const auto& d : disposables)
        if (d) d->Dispose();
    BaseMonobehaviour::OnDestroy();
}
