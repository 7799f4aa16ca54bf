/*
 * Extends three stages of the base unit's life: creation keeps the stand point and ties the walk
 * to onTriggerEnemy, death hides the health view, and disposal shows it again before the view goes
 * back to its pool.
 */
#include "game/units/AllyUnitPm.h"

#include "engine/physics/Layers.h"

void AllyUnitPm::CreateUnit() {
    const auto& weaponPreset = _ctx.preset->WeaponPreset();
    TakeAndArmView(weaponPreset ? FindPrefab(weaponPreset->gunPrefab) : nullptr, false);
    _shotLayer = engine::LayerMask::GetMask("Enemy", "Default", "Cover");
    *_pathToTarget = _ctx.pathToTarget;
    // Init empties _pathToTarget after CreateUnit, so _waypoint alone carries the stand point
    // until onTriggerEnemy starts the walk; with no path left, reaching it ends the walk.
    if (!_pathToTarget->empty()) _waypoint = _pathToTarget->front();
    if (_ctx.onTriggerEnemy) {
        std::weak_ptr<BaseUnitPm> weak = Weak();
        AddDispose(_ctx.onTriggerEnemy->SubscribeWithSkip([weak](const bool& value) {
            if (auto unit = std::static_pointer_cast<AllyUnitPm>(weak.lock())) unit->StartMove(value);
        }));
    }
    InitializeStrategies();
}

void AllyUnitPm::DeathAndDispose() {
    DestroyViewGun();
    ShowBillboard(false);
    EnemyUnitView* view = _viewInstance.get();
    if (view && view->Collider()) view->Collider()->SetEnabled(false);
    if (view && view->HealthView()) view->HealthView()->Hide();
    if (_ctx.OnDead) _ctx.OnDead->Notify(Self());
    DisposeSubscriptions();
    SetDeathPose();
}

void AllyUnitPm::OnDispose() {
    if (EnemyUnitView* view = _viewInstance.get())
        if (view->HealthView()) view->HealthView()->Show();
    DisposeSubscriptions();
    DestroyViewGun();
    ReleaseView();
    ReleaseSignals();
}
