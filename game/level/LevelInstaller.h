#pragma once
// What the three level installers share. A level scene carries one installer: when it wakes it makes
// the scene's container as a child of the project container the scene builder handed it and runs
// its binding step; on its first frame it creates the scene's unit-view pool and the level manager
// (construct, inject, init) with the context its scene's table gives; when the scene goes it
// disposes them, the manager first, then the pool, and drops the scene's container.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/GUIManagerEvents.h"
#include "game/level/BaseLevelManager.h"

class GUIView;
class ObjectPoolSystem;

class LevelInstaller : public BaseMonobehaviour {
public:
    // Set by the scene builder before the installer wakes.
    std::shared_ptr<engine::di::Container> projectContainer;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // None before the installer woke and once the scene is gone.
    const std::shared_ptr<engine::di::Container>& sceneContainer() const { return _sceneContainer; }
    // None before the first frame and once the scene is gone.
    const std::shared_ptr<BaseLevelManager>& levelManager() const { return _levelManager; }
    const std::shared_ptr<ObjectPoolSystem>& objectPoolSystem() const { return _objectPoolSystem; }

protected:
    // The binding step, once the scene's container exists.
    virtual void InstallBindings(engine::di::Container&) {}
    // The context of the scene's table, with the new pool and the scene's container filled in.
    virtual BaseLevelManager::Ctx BuildCtx() = 0;
    // Constructs, injects and initialises the scene's manager.
    virtual std::shared_ptr<BaseLevelManager> CreateManager(BaseLevelManager::Ctx ctx) = 0;

    // The HUD components of a canvas, for the context.
    void FillHud(BaseLevelManager::Ctx& ctx, const engine::Ref<engine::GameObject>& canvas) const;

    std::vector<engine::DisposablePtr> _disposables;
    GUIManagerEvents _events;
    engine::Ref<GUIView> _guiView;

private:
    std::shared_ptr<engine::di::Container> _sceneContainer;
    std::shared_ptr<BaseLevelManager> _levelManager;
    std::shared_ptr<ObjectPoolSystem> _objectPoolSystem;
};
