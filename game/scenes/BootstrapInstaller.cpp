/*
 * Builds the game's long-lived services and ties them together. BuildStartScene loads the presets,
 * fills the installer's fields and calls InstallBindings, which creates the services in dependency
 * order and binds them into the project container. Start then hands over to the scene controller
 * and registers the console commands. The services share their values through _events, and
 * _disposables records them so that OnDestroy can take them down in reverse.
 */
#include "game/scenes/BootstrapInstaller.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/console/DebugConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdsManagerMediation.h"
#include "game/analytics/EventsSender.h"
#include "game/items/ItemCollection.h"
#include "game/items/RecipeCollection.h"
#include "game/presets/AdsSdkSettings.h"
#include "game/presets/AdsSettings.h"
#include "game/presets/BossLevelCollection.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/presets/DifficultyCollection.h"
#include "game/presets/FarmCollection.h"
#include "game/presets/FarmLevelCollection.h"
#include "game/presets/GameplaySettings.h"
#include "game/presets/InteractiveObjectCollection.h"
#include "game/presets/ParticleCollection.h"
#include "game/presets/RewardCollection.h"
#include "game/presets/StrategyPresetCollection.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/presets/WeaponPresetCollection.h"
#include "game/scenes/EnvironmentPrefabs.h"
#include "game/scenes/ExplosivePrefabs.h"
#include "game/scenes/GameManager.h"
#include "game/scenes/InteractiveObjectPrefabs.h"
#include "game/scenes/LoadSceneController.h"
#include "game/scenes/PlayerPrefabs.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/scenes/WeaponPrefabs.h"
#include "game/sound/SoundManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPreset.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GUIView.h"
#include "game/ui/GUIViewPrefab.h"
#include "game/ui/ISceneLoader.h"
#include "game/ui/IWindowStack.h"
#include "game/ui/SavedSettings.h"
#include "game/userdata/ItemController.h"
#include "game/userdata/UserData.h"

namespace {

// Also the key by which a later sound manager finds the mixer that the first one created.
constexpr const char* kMixerName = "Master";
constexpr const char* kSfxGroupName = "SFX";

// Pairs a clip with the SoundManager field that receives its source, so a new fixed sound needs
// only a field and a table row.
struct FixedSound {
    const char* clip;  // also the child's name
    engine::Ref<engine::AudioSource> SoundManager::*field;
};
constexpr FixedSound kFixedSounds[] = {
    {"ButtonClick", &SoundManager::_simpleButton}, {"AdButton", &SoundManager::_adButton},
    {"LevelStart", &SoundManager::_levelStart},    {"LevelComplete", &SoundManager::_levelComplete},
    {"LevelLose", &SoundManager::_levelLose},      {"Heal", &SoundManager::_heal},
    {"ThrowGrenade", &SoundManager::_throwGrenade}, {"KillCam", &SoundManager::_killCam},
};

}  // namespace

engine::Prefab SoundManagerPrefab() {
    // The lambda runs on the root of an instance, so each sound manager gets its own component and
    // child sources.
    return engine::Prefab{"SoundManager", [](engine::GameObject& root) {
                              auto& manager = root.AddComponent<SoundManager>();
                              auto* audio = engine::AudioSystem::TryCurrent();
                              // Without an audio system the component still exists, but its mixer,
                              // group and source fields are not filled in here.
                              if (!audio) return;
                              // Mixers are assets: a second sound manager shares the first one's.
                              auto mixer = audio->GetMixer(kMixerName);
                              // The group and the exposed volume are set up only along with a new
                              // mixer, so a shared one does not get them twice.
                              if (!mixer) {
                                  mixer = audio->CreateMixer(kMixerName);
                                  mixer->AddGroup(kSfxGroupName);
                                  mixer->ExposeVolume(manager._master, mixer->masterGroup());
                              }
                              manager._masterMixer = mixer;
                              // Looked up by name and not kept from AddGroup, so the same line
                              // serves a new mixer and a shared one.
                              manager._sfxMixerGroup = mixer->FindGroup(kSfxGroupName);
                              for (const FixedSound& sound : kFixedSounds) {
                                  auto& child = engine::GameObject::Create(sound.clip, &root.transform());
                                  auto& source = child.AddComponent<engine::AudioSource>();
                                  source.SetClip(audio->GetClip(sound.clip));
                                  // Writes through the member pointer from the table: the "Heal"
                                  // row fills manager._heal.
                                  manager.*(sound.field) = &source;
                              }
                          }};
}

void BootstrapInstaller::InstallBindings(std::shared_ptr<engine::di::Container> container) {
    if (!container) throw std::invalid_argument("BootstrapInstaller: no project container to install into");
    // The stored container doubles as the "already installed" mark. It is set before any service
    // exists, so an install that throws part way counts as installed too.
    if (_container) {
        engine::Log::Warning("[BootstrapInstaller] the bindings are installed already; a second install changes nothing");
        return;
    }
    _container = std::move(container);
    engine::Engine& engine = engine::Engine::Current();
    // 1.
    engine::DontDestroyOnLoad(gameObject());
    // 2.
    BindPresets();
    // 3.
    auto ads = std::make_shared<AdsManagerMediation>(_presets.adsSettings);
    // 4.
    const int firstStart = engine.prefs().GetInt(kFirstStartKey, 1);
    // Written straight after the read. With no stored value the read gives 1 and this run counts
    // as the first start; later runs read the stored 0.
    engine.prefs().SetInt(kFirstStartKey, 0);
    // 5.
    if (_presets.adsSdkSettings) ads->Init(*_presets.adsSdkSettings, firstStart == 1);
    else ads->Init(AdsSdkSettings{}, firstStart == 1);
    _adsManager = ads;
    // Each service is recorded soon after it is made, so if a later step throws, OnDestroy can
    // still dispose those already recorded. The order of these pushes sets the order of disposal.
    _disposables.push_back(_adsManager);
    // 6.
    engine::GameObject& viewObject = engine::Instantiate(_guiViewPrefab, &transform());
    viewObject.SetName("GUIView");
    _guiView = viewObject.GetComponent<GUIView>();
    // 7.
    _guiManager = std::make_shared<GUIManager>(GUIManager::Ctx{_guiView, _container, _adsManager});
    _disposables.push_back(_guiManager);
    // 8. The saved settings go into the shared values before anyone reads them.
    _events = GUIManagerEvents::Create();
    ApplySavedSettings(_events, engine.prefs());
    // 9.
    _userData = UserData::Create(UserData::Ctx{_presets.weaponPresetCollection, _events.softCurrency,
                                               _events.hardCurrency, _events.skipAdCurrency, _events.companyLevel,
                                               _events.farmIndex, _events.rewardIndex});
    // 10.
    _tutorialManager = std::make_shared<TutorialManager>(TutorialManager::Ctx{_guiManager, _container, _userData});
    _disposables.push_back(_tutorialManager);
    // Made before the tutorial manager but recorded after it, so on the way down the user data is
    // disposed first.
    _disposables.push_back(_userData);
    // 11.
    _sceneController = LoadSceneController::Create({_events.sceneLoadedEvent, _events.toggleBackground});
    _disposables.push_back(_sceneController);
    // 12.
    _gameManager = GameManager::Create({_guiManager, _events.sceneLoadedEvent});
    _disposables.push_back(_gameManager);
    // 13.
    _itemController = ItemController::Create({_userData, _presets.itemCollection});
    _disposables.push_back(_itemController);
    // 14.
    _container->Bind(std::make_shared<GUIManagerEvents>(_events));
    // The window stack and the scene loader are bound under their interfaces as well as their own
    // types. Both bindings lead to the same object.
    _container->BindAs<IWindowStack>(_guiManager);
    _container->Bind(_guiView);
    _container->Bind(_sceneController);
    _container->Bind(_userData);
    _container->BindAs<ITutorialManager>(_tutorialManager);
    _container->Bind(_adsManager);
    // What the level scenes and the window manager resolve besides.
    _container->BindAs<ISceneLoader>(_sceneController);
    _container->Bind(_guiManager);
    // Optional parts are bound only when present, the same rule BindPresets follows.
    if (_presets.bossLevelCollection) _container->Bind(_presets.bossLevelCollection);
    if (_prefabRegistry) _container->Bind(_prefabRegistry);
    // Under the persistent object, so it lives for the run like the services.
    engine::GameObject& sound = engine::di::InstantiateInjected(_soundManager, *_container, &transform());
    if (auto* manager = sound.GetComponent<SoundManager>()) {
        // Needs the user data from step 9, so the sound manager cannot be instantiated before it.
        manager->Inject(_userData);
        _soundManagerInstance = manager;
        _container->Bind(_soundManagerInstance);
    }
    // 15. The scene loader takes nothing from the container.
    _guiManager->Inject(*_container);
    // Sent last, when every service is built, bound and injected.
    EventsSender::GameSystemsInited();
}

// Needs _container to be set already. The boss levels are bound later in InstallBindings, and the
// ads SDK settings are not bound at all: they go straight to the ads manager's Init.
void BootstrapInstaller::BindPresets() {
    // Generic, so each pointer reaches Bind with its own static type; a null preset is skipped.
    auto bind = [this](const auto& preset) {
        if (preset) _container->Bind(preset);
    };
    bind(_presets.unitPresetCollection);
    bind(_presets.strategyPresetCollection);
    bind(_presets.weaponPresetCollection);
    bind(_presets.companyLevelCollection);
    bind(_presets.farmLevelCollection);
    bind(_presets.farmCollection);
    bind(_presets.difficultyCollection);
    bind(_tutorialPreset);
    bind(_presets.itemCollection);
    bind(_presets.recipeCollection);
    bind(_presets.rewardCollection);
    bind(_presets.particleCollection);
    bind(_presets.interactiveObjectCollection);
    bind(_presets.adsSettings);
    bind(_presets.gameplaySettings);
}

void BootstrapInstaller::Start() {
    // The controller is made in step 11, so this catches an install that threw before that point
    // as well as one that was never run.
    if (!_sceneController) {
        engine::Log::Error("[BootstrapInstaller] the bindings were never installed; the game cannot start");
        return;
    }
    _sceneController->Start();
    RegisterConsoleCommands();
}

void BootstrapInstaller::RegisterConsoleCommands() {
    engine::DebugConsole& console = engine::Engine::Current().console();
    // The commands hold the user data weakly, so a registered command does not prolong its life.
    std::weak_ptr<UserData> weakUser = _userData;
    // Looked up afresh on every call. Disposal and destruction can happen at different times,
    // because others may still hold a pointer, so both are checked.
    auto user = [weakUser] {
        auto u = weakUser.lock();
        if (!u || u->isDisposed()) throw std::logic_error("the user data is gone");
        return u;
    };
    const GUIManagerEvents events = _events;  // shared values: the copy shares them
    // Works on the current value with no limits of its own: 100 soft currency and an argument of
    // -30 give 70. SetLevel uses it too, so an argument of 5 at level 3 gives 8.
    auto add = [](const GUIManagerEvents::Value<int>& value, int v) { value->SetValue(value->Value() + v); };
    // The returned handle is kept, since OnDestroy needs it to remove the command.
    _consoleCommands.push_back(console.Register("ClearData", "Clear all user data", [user] { user()->ResetAllData(); }));
    _consoleCommands.push_back(console.Register("AddSoft", "Add soft currency amount to user",
                                                [events, add](int v) { add(events.softCurrency, v); }));
    _consoleCommands.push_back(console.Register("AddHard", "Add hard currency amount to user",
                                                [events, add](int v) { add(events.hardCurrency, v); }));
    _consoleCommands.push_back(console.Register("AddSkip", "Add skip ad currency amount to user",
                                                [events, add](int v) { add(events.skipAdCurrency, v); }));
    // Adds to the level, whatever the help text says.
    _consoleCommands.push_back(
        console.Register("SetLevel", "Set user company level", [events, add](int v) { add(events.companyLevel, v); }));
    _consoleCommands.push_back(
        console.Register("UnlockWeapon", "Unlock weapon with id", [user](int id) { user()->UnlockWeapon(id); }));
    _consoleCommands.push_back(
        console.Register("UnlockAllWeapon", "Unlock all weapon", [user] { user()->UnlockAllWeapon(); }));
    _consoleCommands.push_back(console.Register("FakeBuyWeapon", "Fake buy weapon", [events] {
        events.counterAfterBuyWeapon->SetValue(4);
        return 4;
    }));
}

// The commands go first, because their callbacks reach into the user data and shared values that
// the services use.
void BootstrapInstaller::OnDestroy() {
    for (auto& command : _consoleCommands)
        if (command) command->Dispose();
    _consoleCommands.clear();
    // Last created first; a service that fails to go is logged and the others still go.
    for (auto it = _disposables.rbegin(); it != _disposables.rend(); ++it) {
        if (!*it) continue;
        // Only exceptions derived from std::exception are caught; any other kind ends the loop.
        try {
            (*it)->Dispose();
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("[BootstrapInstaller] disposing a service failed: {0}", e.what()));
        }
    }
    // Emptied, so a repeated call finds nothing left to dispose.
    _disposables.clear();
    BaseMonobehaviour::OnDestroy();
}

void BuildStartScene(engine::Scene& scene, const std::shared_ptr<engine::di::Container>& projectContainer) {
    if (!projectContainer) return;
    engine::Engine& engine = engine::Engine::Current();
    PresetLibrary presets;
    // Loading comes before the object is created, so presets that fail to read leave the scene
    // without an installer.
    try {
        presets = PresetLibrary::Load(engine.data());
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("[BootstrapInstaller] the presets do not read, so the game cannot start: {0}", e.what()));
        return;
    }
    auto& object = scene.CreateGameObject("BootstrapInstaller");
    auto& installer = object.AddComponent<BootstrapInstaller>();
    // All the fields from here to the registry must be filled before InstallBindings runs, as it
    // binds the presets and the registry and instantiates both prefabs.
    installer._presets = std::move(presets);
    installer._tutorialPreset = std::make_shared<TutorialPreset>();
    installer._guiViewPrefab = GUIViewPrefab();
    installer._soundManager = SoundManagerPrefab();
    auto registry = std::make_shared<engine::PrefabRegistry>();
    RegisterPlayerPrefabs(*registry);
    RegisterWeaponPrefabs(*registry);
    RegisterUnitViewPrefabs(*registry);
    RegisterPooledEffectPrefabs(*registry);
    RegisterExplosivePrefabs(*registry);
    RegisterInteractiveObjectPrefabs(*registry);
    RegisterEnvironmentPrefabs(*registry);
    installer._prefabRegistry = std::move(registry);
    // A failure is logged and goes no further. The object stays in the scene with whatever was
    // built, and OnDestroy cleans up what was recorded.
    try {
        installer.InstallBindings(projectContainer);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("[BootstrapInstaller] the services could not be set up: {0}", e.what()));
    }
}
