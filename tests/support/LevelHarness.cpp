/*
 * Boots the game on an engine of its own, steps it by hand and takes it down again in a fixed
 * order. The constructor settles the save folder, the engine and the saved tutorials, then Boot
 * loads the start scene and copies the bootstrap's services into the members. Game time passes
 * only through Step, so the loading, clicking and firing helpers queue or request something and
 * then step frames for it to happen. The level lookups search the active scene afresh on each
 * call, because a scene load replaces its objects.
 */
#include "tests/support/LevelHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/console/DebugConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/AnalyticsActivator.h"
#include "game/core/GameSetup.h"
#include "game/enums/TypeTutorial.h"
#include "game/level/LevelInstaller.h"
#include "game/level/LevelManager.h"
#include "game/scenes/BootstrapInstaller.h"
#include "game/scenes/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoadSceneController.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GUIView.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/userdata/ItemController.h"
#include "game/userdata/TutorialContainer.h"
#include "game/userdata/UserData.h"
#include "game/userdata/UserDataJson.h"

namespace {
// A key of the form the analytics stand-in accepts; nothing leaves the machine.
constexpr const char* kAnalyticsKey = "00000000-0000-0000-0000-000000000000";

std::filesystem::path ScratchSaveDir() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for several harnesses within one process.
    std::string name = "shooter-level-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // There is no current test when a harness is made outside a running one, and the name then
    // goes without this part.
    if (info) name += std::string("-") + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / name;
    // Process ids get reused, so a folder left by an earlier run could otherwise hand its save to
    // this test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

LevelHarness::LevelHarness() : LevelHarness(Options{}) {}

LevelHarness::LevelHarness(Options options) : options_(std::move(options)) {
    engine::Log::SetConsoleEnabled(false);
    saveDir_ = options_.saveDir ? *options_.saveDir : ScratchSaveDir();
    engine::EngineOptions engineOptions = GameEngineOptions(options_.seed);
    engineOptions.saveDir = saveDir_;
    if (options_.dataDir) engineOptions.dataDir = options_.dataDir;
    engine_ = std::make_unique<engine::Engine>(engineOptions);
    log_ = std::make_unique<engine::LogCapture>();
    // Has to be in the preferences before Boot, whose first frame sets up the services that use
    // the save.
    if (!options_.realTutorials) MarkTutorialsPassed();
    Boot();
}

LevelHarness::~LevelHarness() {
    // The level scene goes first (its installer disposes the manager); the bootstrap's destruction
    // then disposes the services when the engine goes.
    if (engine_ && installer) {
        engine_->scenes().LoadScene(LoadSceneController::MetaSceneId);
        // The load takes effect in this step; without it the level scene would still be there when
        // the services are released.
        engine_->Step(kFrame);
    }
    // The harness gives up its own shares first, so that they do not keep these services alive
    // past the engine.
    guiManager.reset();
    sceneLoader.reset();
    userData.reset();
    // These two are plain pointers to objects the harness does not own, so they are cleared before
    // the engine goes.
    installer = nullptr;
    guiView = nullptr;
    // The stand-ins go before the engine, as in the executable.
    analytics.reset();
    sdks.reset();
    engine_.reset();
    if (container) container->Dispose();
    container.reset();
    log_.reset();
    // These instances live outside the harness, so the next one in the same process would
    // otherwise meet them again.
    LoadSceneController::ResetInstanceForTests();
    GameManager::ResetInstanceForTests();
    ItemController::ResetInstanceForTests();
    engine::Log::SetConsoleEnabled(true);
    if (!options_.saveDir) {
        std::error_code ec;
        // The error_code form reports a failed delete without throwing; an exception leaving a
        // destructor would end the test process.
        std::filesystem::remove_all(saveDir_, ec);
    }
}

std::filesystem::path LevelHarness::ShippedDataDir() {
    auto found = engine::DataFolder::Locate(kGameName);
    // A relative path, so this fallback depends on the directory the tests are run from.
    return found ? *found : std::filesystem::path("data");
}

void LevelHarness::MarkTutorialsPassed() {
    TutorialContainer passed;
    // Walks the enum's own table, so a tutorial type added there is marked as passed with no
    // change here.
    for (const auto& entry : EnumTable<TypeTutorial>::entries)
        if (entry.value != TypeTutorial::None) passed.tutorials[entry.value] = true;
    engine_->prefs().SetString(UserData::TutorialKey, ToJsonText(passed));
}

void LevelHarness::Boot() {
    if (options_.appSdks) {
        sdks = std::make_unique<engine::sdk::SdkServices>(*engine_);
        engine_->scenes().RegisterStartupHook("AnalyticsActivator", &AnalyticsActivator::Activate);
    } else {
        analytics = std::make_unique<engine::sdk::AnalyticsSdk>(*engine_, saveDir_);
        analytics->Activate(engine::sdk::AnalyticsConfig(kAnalyticsKey));
    }

    container = std::make_shared<engine::di::Container>();
    tutorials = std::make_shared<HarnessTutorials>();
    RegisterGameScenes(engine_->scenes(), container);
    engine_->scenes().LoadScene(SceneIndex::Start);
    engine_->Step(kFrame);  // the start scene is built: the bootstrap has installed the services

    // The bootstrap is looked for among the persistent objects, which stay when the start scene
    // gives way to the menu.
    for (const auto& object : engine_->scenes().persistentScene().objects())
        if (object && !object->IsDestroyed())
            if (auto* found = object->GetComponent<BootstrapInstaller>()) installer = found;
    if (!installer || !installer->guiManager()) {
        std::string lines;
        for (const auto& line : log_->lines()) lines += line.text + "\n";
        // Records the failure and quotes the log, since console output is off. The service members
        // stay null after this return.
        ADD_FAILURE() << "the start scene did not set up the services:\n" << lines;
        return;
    }
    events = installer->events();
    presets = installer->_presets;
    prefabs = installer->_prefabRegistry;
    userData = installer->userData();
    guiManager = installer->guiManager();
    guiView = installer->guiView().get();
    sceneLoader = installer->sceneController();
    // No slides: a window is shown or hidden in the frame it is asked to.
    if (guiView)
        for (const auto& window : guiView->windows)
            if (window) window->_showTime = 0.0f;

    if (!options_.realTutorials) {
        // The level scenes ask the test's tutorials.
        auto levelParent = container->CreateChild();
        levelParent->BindAs<ITutorialManager>(tutorials);
        // Comes after the start scene was built over the project container and before a level
        // scene is loaded. The child replaces only the tutorial binding; other lookups go on to
        // its parent.
        RegisterGameScenes(engine_->scenes(), levelParent);
    }
    if (options_.untilMenu)
        StepUntil([this] { return engine_->scenes().GetActiveScene().buildIndex() == LoadSceneController::MetaSceneId; },
                  30);
    // Tests that read the log then see only what happened after the boot.
    log_->Clear();
}

bool LevelHarness::LoadCampaignLevel(int level, int maxFrames) {
    // A level scene loaded over a level scene: the manager to wait for is the new scene's.
    std::weak_ptr<LevelManager> before = ManagerPtr();
    events.companyLevel->SetValue(level);
    sceneLoader->LoadGameplay(true);
    return StepUntil(
        [&] {
            auto now = ManagerPtr();
            // The old manager can still be found until the scenes change, so finding one is not
            // enough. Once it is gone, lock() gives null and the first manager found counts.
            return now && now != before.lock();
        },
        maxFrames);
}

void LevelHarness::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kFrame);
}

// Rounds to the nearest frame, because a plain cast would lose one whenever the division lands
// just under a whole number. 0.03 s is 1.8 frames and steps 2; 0.008 s is 0.48 and steps none.
void LevelHarness::Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

bool LevelHarness::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        engine_->Step(kFrame);
    }
    // Checked once more after the last step, so what the final frame brought about still counts.
    // With maxFrames at 0 the predicate is asked once and nothing is stepped.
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
    // A disposed manager may still be held by its installer; it is treated as none, so callers do
    // not work on a level that has ended.
    if (manager && manager->isDisposed()) return nullptr;
    return manager;
}

// The shared pointer ends with this call, so the result lasts only while something else holds the
// manager. Keep ManagerPtr() instead when stepping across a scene change.
LevelManager* LevelHarness::Manager() const { return ManagerPtr().get(); }

void LevelHarness::ClickAt(engine::Vector2 point) {
    engine_->input().QueueEvent(engine::InputEvent::MouseMove(point));
    engine_->input().QueueEvent(engine::InputEvent::ButtonAt("<Mouse>/leftButton", true));
    // Press and release get a frame each, so the game sees the button down before it comes up. The
    // move is queued first, so the press lands on the point.
    Frames(1);
    engine_->input().QueueEvent(engine::InputEvent::ButtonAt("<Mouse>/leftButton", false));
    Frames(1);
}

void LevelHarness::Click(const engine::GameObject& widget) {
    const auto* rect = widget.GetComponent<engine::RectTransform>();
    ClickAt(rect ? rect->screenRect().center() : engine::Vector2{});
}

// Sends no move, so the shot is fired with the pointer where it was, and the button stays down
// until ReleaseFire.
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
    for (const auto& event : Analytics().sent())
        if (event.name == name)
            out.push_back(event.paramsJson ? nlohmann::json::parse(*event.paramsJson) : nlohmann::json());
    return out;
}

std::string LevelHarness::Console(const std::string& line) { return engine_->console().Execute(line); }
