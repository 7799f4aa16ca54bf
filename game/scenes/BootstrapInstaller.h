#pragma once
// The composition root: the one component of the start scene. Its binding step (run when the start
// scene is built, before any start step) marks its object persistent, binds the preset assets,
// creates the shared services and binds them in the project container, which every later scene's
// installer takes as its parent. Its start step loads the menu and registers the debug commands;
// its destruction disposes the services it created, last first.
//
// Beside the services the container also binds what the level scenes resolve: the boss levels,
// the template registry (one for the run, filled by every template group), the scene loader as
// the window manager's ISceneLoader and the window manager itself.
#include <memory>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/GUIManagerEvents.h"
#include "game/presets/PresetLibrary.h"

namespace engine {
class PrefabRegistry;
class Scene;
namespace di {
class Container;
}
}  // namespace engine
class AbstractAdsManager;
class GameManager;
class GUIManager;
class GUIView;
class ItemController;
class LoadSceneController;
class SoundManager;
class TutorialManager;
class UserData;
struct TutorialPreset;

class BootstrapInstaller : public BaseMonobehaviour {
public:
    static constexpr const char* kFirstStartKey = "first_start";

    // Scene data, set by the start scene's builder.
    PresetLibrary _presets;                              // the preset assets, AdsSdkSettings among them
    std::shared_ptr<TutorialPreset> _tutorialPreset;
    engine::Prefab _guiViewPrefab;                       // the interface root's template
    engine::Prefab _soundManager;                        // the sound manager's template
    std::shared_ptr<engine::PrefabRegistry> _prefabRegistry;
    // The services to dispose at the end, in the order they were created; empty entries are skipped.
    std::vector<std::shared_ptr<engine::IDisposable>> _disposables;

    // The binding step, in the project container. Throws what a service's construction throws.
    void InstallBindings(std::shared_ptr<engine::di::Container> container);
    // Loads the menu and registers the debug commands.
    void Start() override;
    // Disposes the services, last created first.
    void OnDestroy() override;

    // What the binding step made; none before it ran.
    const std::shared_ptr<engine::di::Container>& container() const { return _container; }
    const GUIManagerEvents& events() const { return _events; }
    const std::shared_ptr<AbstractAdsManager>& adsManager() const { return _adsManager; }
    const std::shared_ptr<GUIManager>& guiManager() const { return _guiManager; }
    engine::Ref<GUIView> guiView() const { return _guiView; }
    const std::shared_ptr<UserData>& userData() const { return _userData; }
    const std::shared_ptr<TutorialManager>& tutorialManager() const { return _tutorialManager; }
    const std::shared_ptr<LoadSceneController>& sceneController() const { return _sceneController; }
    const std::shared_ptr<GameManager>& gameManager() const { return _gameManager; }
    const std::shared_ptr<ItemController>& itemController() const { return _itemController; }
    engine::Ref<SoundManager> soundManager() const { return _soundManagerInstance; }

private:
    void BindPresets();
    void RegisterConsoleCommands();

    std::shared_ptr<engine::di::Container> _container;
    std::shared_ptr<LoadSceneController> _sceneController;
    std::shared_ptr<UserData> _userData;
    GUIManagerEvents _events;
    std::shared_ptr<AbstractAdsManager> _adsManager;

    std::shared_ptr<GUIManager> _guiManager;
    engine::Ref<GUIView> _guiView;
    std::shared_ptr<TutorialManager> _tutorialManager;
    std::shared_ptr<GameManager> _gameManager;
    std::shared_ptr<ItemController> _itemController;
    engine::Ref<SoundManager> _soundManagerInstance;
    std::vector<engine::DisposablePtr> _consoleCommands;
};

// The sound manager's template: the manager on the root, each fixed sound an audio source on a
// child named after its clip, the "Master" mixer with its "SFX" group and the master volume exposed.
engine::Prefab SoundManagerPrefab();

// The start scene: the bootstrap object with its scene data, whose binding step runs in the
// project container as the scene is built. Without a container the scene stays empty. Presets
// that do not read are logged and leave the scene empty.
void BuildStartScene(engine::Scene& scene, const std::shared_ptr<engine::di::Container>& projectContainer);
