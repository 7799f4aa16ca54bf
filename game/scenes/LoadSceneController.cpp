/*
 * Turns a requested build index into a background signal and an asynchronous load, and passes the
 * engine's loaded notification on as a plain index. The start step requests the menu and then
 * subscribes; every later switch relies on that one connection to be announced. Disposal ends the
 * connection.
 */
#include "game/scenes/LoadSceneController.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

std::weak_ptr<LoadSceneController> LoadSceneController::_instance;

LoadSceneController::LoadSceneController(Ctx ctx) : _ctx(std::move(ctx)) {}

// The signals are checked here, so the later notifications use them without a test. The
// constructor is protected, which rules out make_shared. A later controller still works, but
// Instance keeps returning the first while that one lives.
std::shared_ptr<LoadSceneController> LoadSceneController::Create(Ctx ctx) {
    if (!ctx.sceneLoadedEvent || !ctx.showHideBackground)
        throw std::invalid_argument("LoadSceneController::Ctx needs the scene-loaded and background signals");
    std::shared_ptr<LoadSceneController> controller(new LoadSceneController(std::move(ctx)));
    if (_instance.expired()) _instance = controller;
    return controller;
}

std::shared_ptr<LoadSceneController> LoadSceneController::Instance() { return _instance.lock(); }

void LoadSceneController::ResetInstanceForTests() { _instance.reset(); }

void LoadSceneController::Start() { WaitForGameReadyAndLoadFirstScene(); }

// Needs a controller owned by a shared pointer, as Create returns, because shared_from_this is
// used below.
void LoadSceneController::WaitForGameReadyAndLoadFirstScene() {
    DoSwitchScene(MetaSceneId, true);
    // Once disposed it stays off the notification; a second start replaces the first connection.
    if (isDisposed()) return;
    if (_sceneLoadedConnection) _sceneLoadedConnection->Dispose();
    // Weak: a controller released without being disposed must not be called.
    std::weak_ptr<LoadSceneController> weak = std::static_pointer_cast<LoadSceneController>(shared_from_this());
    _sceneLoadedConnection = engine::Engine::Current().scenes().sceneLoaded.Add(
        [weak](engine::Scene& scene, engine::LoadSceneMode mode) {
            if (auto self = weak.lock()) self->SceneLoaded(scene, mode);
        });
}

void LoadSceneController::LoadLevelMetaScene(bool allowSceneActivation) { DoSwitchScene(MetaSceneId, allowSceneActivation); }
void LoadSceneController::LoadGameplay(bool allowSceneActivation) { DoSwitchScene(GameplaySceneId, allowSceneActivation); }
void LoadSceneController::LoadSniper(bool allowSceneActivation) { DoSwitchScene(SniperSceneId, allowSceneActivation); }
void LoadSceneController::LoadBossFight(bool allowSceneActivation) { DoSwitchScene(BossFightSceneId, allowSceneActivation); }
void LoadSceneController::TestWeaponScene(bool allowSceneActivation) { DoSwitchScene(TestWeaponSceneId, allowSceneActivation); }

void LoadSceneController::DoSwitchScene(int index, bool allowSceneActivation) {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    // Checked first: a background raised for a load that never comes would stay up for good.
    if (!scenes.HasScene(index)) {
        engine::Log::Error("[LoadSceneController] There is no scene with build index {0}; the switch is ignored", index);
        return;
    }
    _ctx.showHideBackground->Notify(true);
    // Replaces the stored operation, so after a second switch asyncLoad no longer reaches the
    // first one.
    _asyncLoad = scenes.LoadSceneAsync(index, engine::LoadSceneMode::Single);
    // Activation is held first and released only on request. With false, the caller must set the
    // flag later to let the scene in.
    _asyncLoad->allowSceneActivation = false;
    if (allowSceneActivation) _asyncLoad->allowSceneActivation = true;
}

// The index is sent for any scene the engine reports, whatever the mode and whoever started the
// load.
void LoadSceneController::SceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
    _ctx.sceneLoadedEvent->Notify(scene.buildIndex());
}

void LoadSceneController::OnDispose() {
    // The connection is empty when the controller was never started, and is cleared after use so a
    // repeated call does nothing.
    if (_sceneLoadedConnection) {
        _sceneLoadedConnection->Dispose();
        _sceneLoadedConnection.reset();
    }
}
