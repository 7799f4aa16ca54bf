#pragma once

// Switches between the game's scenes by build index. A switch raises the shared loading-background
// signal, then starts the engine's asynchronous single-mode load; once the engine reports the loaded
// scene, its index goes out on the shared scene-loaded signal, which the window manager and the level
// managers react to.
//
// The bootstrap creates one for the whole run; the menu, the windows and the level managers reach it
// through Instance; the window manager, below the scenes, through the ISceneLoader the bootstrap
// binds it as. The first controller created is the instance and a later one leaves it in place.
// The instance is held weakly: it reads as none once the controller's memory is gone.

#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseDisposable.h"
#include "game/ui/GUIManager.h"
#include "game/ui/ISceneLoader.h"

class LoadSceneController : public BaseDisposable, public ISceneLoader {
public:
    // Index 0 is the start scene with the bootstrap: the engine loads it once and no switch targets it.
    static constexpr int MetaSceneId = 1;
    static constexpr int GameplaySceneId = 2;
    static constexpr int SniperSceneId = 3;
    static constexpr int BossFightSceneId = 4;
    static constexpr int TestWeaponSceneId = 5;

    struct Ctx {
        GUIManager::Events::Signal<int> sceneLoadedEvent;     // the shared sceneLoadedEvent
        GUIManager::Events::Signal<bool> showHideBackground;  // the shared toggleBackground
    };

    // Throws std::invalid_argument when a signal is missing.
    static std::shared_ptr<LoadSceneController> Create(Ctx ctx);

    // None until the first controller is created, and again once its memory is released.
    static std::shared_ptr<LoadSceneController> Instance();
    // Tests only: forget the instance so the next controller becomes it.
    static void ResetInstanceForTests();

    // The bootstrap's start step.
    void Start();
    // Switches to the menu, then listens to the engine's scene-loaded notification. The load lands
    // on a later frame, so the notification of the menu is not missed.
    void WaitForGameReadyAndLoadFirstScene();

    void LoadLevelMetaScene(bool allowSceneActivation) override;
    void LoadGameplay(bool allowSceneActivation) override;
    void LoadSniper(bool allowSceneActivation) override;
    void LoadBossFight(bool allowSceneActivation) override;
    void TestWeaponScene(bool allowSceneActivation) override;

    // With activation not allowed the loaded scene waits until someone allows it through asyncLoad().
    // An index with no scene is logged and changes nothing: no background, no load.
    void DoSwitchScene(int index, bool allowSceneActivation);

    // The engine's notification.
    void SceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);

    // The operation of the latest switch; none before the first.
    const std::shared_ptr<engine::AsyncOperation>& asyncLoad() const { return _asyncLoad; }
    const Ctx& ctx() const { return _ctx; }

protected:
    explicit LoadSceneController(Ctx ctx);
    void OnDispose() override;

private:
    Ctx _ctx;
    std::shared_ptr<engine::AsyncOperation> _asyncLoad;
    engine::DisposablePtr _sceneLoadedConnection;
    static std::weak_ptr<LoadSceneController> _instance;
};
