/*
 * Builds a level scene in two stages and takes it down in reverse. Awake makes the child container
 * and looks up the interface; Start creates the pool, then has the derived class build the context
 * and the manager. Both go into one disposal list, whose order decides the teardown. Without a
 * project container Awake stops early and Start does nothing.
 */
#include "game/level/LevelInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/log/Log.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/ui/GUIView.h"
#include "game/ui/controls/GrenadeButton.h"
#include "game/ui/hud/AmmoController.h"
#include "game/shooter/AimController.h"
#include "game/units/PointBarController.h"

void LevelInstaller::Awake() {
    BaseMonobehaviour::Awake();
    if (!projectContainer) {
        engine::Log::Error("[LevelInstaller] no project container: the level cannot start");
        return;
    }
    _sceneContainer = projectContainer->CreateChild();
    if (auto events = projectContainer->TryResolve<GUIManagerEvents>()) _events = *events;
    _guiView = projectContainer->TryResolve<GUIView>();
    InstallBindings(*_sceneContainer);
}

void LevelInstaller::Start() {
    if (!_sceneContainer) return;
    // The pool first: the manager's waves take their views from it.
    auto prefabs = _sceneContainer->TryResolve<engine::PrefabRegistry>();
    _objectPoolSystem = std::make_shared<ObjectPoolSystem>(prefabs);
    if (auto presets = _sceneContainer->TryResolve<UnitPresetCollection>()) _objectPoolSystem->Construct(*presets);
    // Bound before BuildCtx and CreateManager run, so both can already reach the pool.
    _sceneContainer->Bind(_objectPoolSystem);
    _disposables.push_back(_objectPoolSystem);

    _levelManager = CreateManager(BuildCtx());
    // A null manager is tolerated and simply not listed for disposal.
    if (_levelManager) _disposables.push_back(_levelManager);
}

void LevelInstaller::OnDestroy() {
    // Last first: the manager lets go of its waves before the pool takes their views back.
    for (auto it = _disposables.rbegin(); it != _disposables.rend(); ++it)
        if (*it) (*it)->Dispose();
    _disposables.clear();
    _levelManager.reset();
    _objectPoolSystem.reset();
    // The container goes after the manager and the pool, which were set up from it.
    if (_sceneContainer) _sceneContainer->Dispose();
    _sceneContainer.reset();
    BaseMonobehaviour::OnDestroy();
}

void LevelInstaller::FillHud(BaseLevelManager::Ctx& ctx, const engine::Ref<engine::GameObject>& canvas) const {
    // Without a canvas the context's three HUD fields stay as they were.
    if (!canvas) return;
    ctx.ammoController = canvas->GetComponentInChildren<AmmoController>(true);
    ctx.pointBarController = canvas->GetComponentInChildren<PointBarController>(true);
    ctx.aimController = canvas->GetComponentInChildren<AimController>(true);
}
