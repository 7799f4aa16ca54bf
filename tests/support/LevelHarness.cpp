#include "tests/support/LevelHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/console/DebugConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSetup.h"
#include "game/level/LevelInstaller.h"
#include "game/level/LevelManager.h"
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
#include "game/items/ItemCollection.h"
#include "game/items/RecipeCollection.h"
#include "game/scenes/ExplosivePrefabs.h"
#include "game/scenes/EnvironmentPrefabs.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/InteractiveObjectPrefabs.h"
#include "game/scenes/LoadSceneController.h"
#include "game/scenes/PlayerPrefabs.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/scenes/WeaponPrefabs.h"
#include "game/tutorial/TutorialPreset.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GUIView.h"
#include "game/ui/GUIViewPrefab.h"
#include "game/ui/ISceneLoader.h"
#include "game/ui/IWindowStack.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/userdata/UserData.h"

namespace {
// A key of the form the analytics stand-in accepts; nothing leaves the machine.
constexpr const char* kAnalyticsKey = "00000000-0000-0000-0000-000000000000";

std::filesystem::path ScratchSaveDir() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "shooter-level-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    if (info) name += std::string("-") + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

LevelHarness::LevelHarness() : LevelHarness(Options{}) {}

LevelHarness::LevelHarness(Options options) : options_(std::move(options)) {
    engine::Log::SetConsoleEnabled(false);
    saveDir_ = ScratchSaveDir();
    engine::EngineOptions engineOptions = GameEngineOptions(options_.seed);
    engineOptions.saveDir = saveDir_;
    if (options_.dataDir) engineOptions.dataDir = options_.dataDir;
    engine_ = std::make_unique<engine::Engine>(engineOptions);
    log_ = std::make_unique<engine::LogCapture>();
    Boot();
}

LevelHarness::~LevelHarness() {
    // The level scene goes first (its installer disposes the manager), then the services.
    if (engine_) {
        engine_->scenes().LoadScene(LoadSceneController::MetaSceneId);
        engine_->Step(kFrame);
    }
    if (guiManager) guiManager->Dispose();
    if (sceneLoader) sceneLoader->Dispose();
    if (userData) userData->Dispose();
    if (container) container->Dispose();
    guiManager.reset();
    sceneLoader.reset();
    userData.reset();
    container.reset();
    analytics.reset();
    log_.reset();
    engine_.reset();
    LoadSceneController::ResetInstanceForTests();
    engine::Log::SetConsoleEnabled(true);
    std::error_code ec;
    std::filesystem::remove_all(saveDir_, ec);
}

std::filesystem::path LevelHarness::ShippedDataDir() {
    auto found = engine::DataFolder::Locate(kGameName);
    return found ? *found : std::filesystem::path("data");
}

void LevelHarness::Boot() {
    analytics = std::make_unique<engine::sdk::AnalyticsSdk>(*engine_, saveDir_);
    analytics->Activate(engine::sdk::AnalyticsConfig(kAnalyticsKey));

    presets = PresetLibrary::Load(engine_->data());
    prefabs = std::make_shared<engine::PrefabRegistry>();
    RegisterPlayerPrefabs(*prefabs);
    RegisterWeaponPrefabs(*prefabs);
    RegisterUnitViewPrefabs(*prefabs);
    RegisterPooledEffectPrefabs(*prefabs);
    RegisterExplosivePrefabs(*prefabs);
    RegisterInteractiveObjectPrefabs(*prefabs);
    RegisterEnvironmentPrefabs(*prefabs);

    container = std::make_shared<engine::di::Container>();
    tutorials = std::make_shared<HarnessTutorials>();

    // The interface root lives for the whole run.
    GUIView& view = BuildGUIView();
    engine::DontDestroyOnLoad(view.gameObject());
    guiView = &view;
    // No slides: a window is shown or hidden in the frame it is asked to.
    for (const auto& window : view.windows)
        if (window) window->_showTime = 0.0f;

    UserData::Ctx userCtx{presets.weaponPresetCollection, events.softCurrency, events.hardCurrency,
                          events.skipAdCurrency,          events.companyLevel, events.farmIndex,
                          events.rewardIndex};
    userData = UserData::Create(userCtx);

    sceneLoader = LoadSceneController::Create({events.sceneLoadedEvent, events.toggleBackground});
    Bindings();

    guiManager = std::make_shared<GUIManager>(GUIManager::Ctx{&view, container, nullptr});
    engine_->Step(kFrame);
    guiManager->Inject(*container);
    container->Bind(guiManager);
    container->BindAs<IWindowStack>(guiManager);

    RegisterGameScenes(engine_->scenes(), container);
    sceneLoader->Start();  // the menu
    StepUntil([this] { return engine_->scenes().GetActiveScene().buildIndex() == LoadSceneController::MetaSceneId; },
              30);
    log_->Clear();
}

void LevelHarness::Bindings() {
    container->Bind(std::make_shared<GUIManagerEvents>(events));
    container->Bind(presets.weaponPresetCollection);
    container->Bind(presets.strategyPresetCollection);
    container->Bind(presets.unitPresetCollection);
    container->Bind(presets.companyLevelCollection);
    container->Bind(presets.bossLevelCollection);
    container->Bind(presets.farmCollection);
    container->Bind(presets.farmLevelCollection);
    container->Bind(presets.rewardCollection);
    container->Bind(presets.difficultyCollection);
    container->Bind(presets.particleCollection);
    container->Bind(presets.interactiveObjectCollection);
    container->Bind(presets.itemCollection);
    container->Bind(presets.recipeCollection);
    container->Bind(presets.gameplaySettings);
    container->Bind(presets.adsSettings);
    container->Bind(std::make_shared<TutorialPreset>());
    container->Bind(userData);
    container->Bind(engine::Ref<GUIView>(guiView));
    container->BindAs<ITutorialManager>(tutorials);
    container->Bind(sceneLoader);
    container->BindAs<ISceneLoader>(sceneLoader);
    container->Bind(prefabs);
}

bool LevelHarness::LoadCampaignLevel(int level, int maxFrames) {
    // A level scene loaded over a level scene: the manager to wait for is the new scene's.
    std::weak_ptr<LevelManager> before = ManagerPtr();
    events.companyLevel->SetValue(level);
    sceneLoader->LoadGameplay(true);
    return StepUntil(
        [&] {
            auto now = ManagerPtr();
            return now && now != before.lock();
        },
        maxFrames);
}

void LevelHarness::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kFrame);
}

void LevelHarness::Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

bool LevelHarness::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        engine_->Step(kFrame);
    }
    return predicate();
}

LevelInstaller* LevelHarness::Installer() const {
    engine::Scene& scene = engine_->scenes().GetActiveScene();
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (auto* installer = root->GetComponent<LevelInstaller>()) return installer;
    return nullptr;
}

std::shared_ptr<LevelManager> LevelHarness::ManagerPtr() const {
    LevelInstaller* installer = Installer();
    if (!installer) return nullptr;
    auto manager = std::dynamic_pointer_cast<LevelManager>(installer->levelManager());
    if (manager && manager->isDisposed()) return nullptr;
    return manager;
}

LevelManager* LevelHarness::Manager() const { return ManagerPtr().get(); }

void LevelHarness::ClickAt(engine::Vector2 point) {
    engine_->input().QueueEvent(engine::InputEvent::MouseMove(point));
    engine_->input().QueueEvent(engine::InputEvent::ButtonAt("<Mouse>/leftButton", true));
    Frames(1);
    engine_->input().QueueEvent(engine::InputEvent::ButtonAt("<Mouse>/leftButton", false));
    Frames(1);
}

void LevelHarness::Click(const engine::GameObject& widget) {
    const auto* rect = widget.GetComponent<engine::RectTransform>();
    ClickAt(rect ? rect->screenRect().center() : engine::Vector2{});
}

void LevelHarness::PressFire() {
    engine_->input().QueueEvent(engine::InputEvent::ButtonAt("<Mouse>/leftButton", true));
    Frames(1);
}

void LevelHarness::ReleaseFire() {
    engine_->input().QueueEvent(engine::InputEvent::ButtonAt("<Mouse>/leftButton", false));
    Frames(1);
}

std::vector<nlohmann::json> LevelHarness::AnalyticsEvents(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const auto& event : analytics->sent())
        if (event.name == name)
            out.push_back(event.paramsJson ? nlohmann::json::parse(*event.paramsJson) : nlohmann::json());
    return out;
}

std::string LevelHarness::Console(const std::string& line) { return engine_->console().Execute(line); }
