#pragma once
// The game booted through its real start scene, for the level tests: an engine on a scratch save
// folder (and, when asked, a scratch data folder), a project container handed to the game's scenes,
// the start scene loaded (its bootstrap installs every shared service) and the frames stepped until
// the menu is up. The members below are the bootstrap's services, read back from it. The analytics
// stand-in records what the game sends. Helpers load a campaign level, step frames and seconds, find
// the live manager, click interface buttons where a player sees them and read the analytics events.
//
// Tutorials, the seam: by default every tutorial type is written as passed into the save before
// the boot, so the menu never sends a fresh player into level 1 and the real tutorial manager hands
// out nothing; the level scenes are then registered again over a child of the project container
// that binds `tutorials` (HarnessTutorials) as their ITutorialManager, so a level test decides
// which tutorial a level gets. Options::realTutorials keeps the save as it is and leaves the real
// tutorial manager to the level scenes too: a fresh save then takes the first-launch route.
// Windows show and hide in the frame they are asked to (no slides).
#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/math/Vector2.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SdkServices.h"
#include "game/core/GUIManagerEvents.h"
#include "game/presets/PresetLibrary.h"
#include "game/tutorial/ITutorialManager.h"

class BootstrapInstaller;
class GUIManager;
class GUIView;
class LevelInstaller;
class LevelManager;
class LoadSceneController;
class UserData;
namespace engine {
class GameObject;
}

// Answers none, unless a test hands out a tutorial class; records every request.
class HarnessTutorials : public ITutorialManager {
public:
    template <class T>
    void HandOut() {
        makers_[std::type_index(typeid(T))] = [] { return std::make_shared<T>(); };
    }
    template <class T>
    void Withdraw() {
        makers_.erase(std::type_index(typeid(T)));
    }
    std::shared_ptr<AbstractTutorial> GetTutorialOf(std::type_index type, std::any) override {
        requests.push_back(type);
        auto it = makers_.find(type);
        if (it == makers_.end()) return nullptr;
        auto tutorial = it->second();
        handedOut.push_back(tutorial);
        return tutorial;
    }
    // The last tutorial of class T handed out; none when there was none.
    template <class T>
    std::shared_ptr<T> Last() const {
        for (auto it = handedOut.rbegin(); it != handedOut.rend(); ++it)
            if (auto t = std::dynamic_pointer_cast<T>(*it)) return t;
        return nullptr;
    }
    template <class T>
    int HandedOutCount() const {
        int n = 0;
        for (const auto& t : handedOut) n += std::dynamic_pointer_cast<T>(t) != nullptr;
        return n;
    }

    std::vector<std::type_index> requests;
    std::vector<std::shared_ptr<AbstractTutorial>> handedOut;

private:
    std::map<std::type_index, std::function<std::shared_ptr<AbstractTutorial>()>> makers_;
};

class LevelHarness {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    struct Options {
        Options() = default;
        Options(std::optional<std::filesystem::path> dataDir_, std::uint32_t seed_ = 1)
            : dataDir(std::move(dataDir_)), seed(seed_) {}

        // A data folder of the test's own (levels/ and presets/ inside); none: the shipped one.
        std::optional<std::filesystem::path> dataDir;
        std::uint32_t seed = 1;
        // The game's own tutorials and first-launch route (see the header comment).
        bool realTutorials = false;
        // A save folder of the test's own, kept after the harness goes; none: a scratch one.
        std::optional<std::filesystem::path> saveDir;
        // The ads, analytics and publishing stand-ins as the executable makes them, analytics
        // activated by the game's start-up hook (a first launch reported as an install), instead
        // of the harness's analytics stand-in activated with its own key.
        bool appSdks = false;
        // Step the boot until the menu is up (false: the start scene is built and nothing more).
        bool untilMenu = true;
    };

    LevelHarness();
    explicit LevelHarness(Options options);
    ~LevelHarness();
    LevelHarness(const LevelHarness&) = delete;
    LevelHarness& operator=(const LevelHarness&) = delete;

    // The shipped data folder, for tests that copy it into a scratch one.
    static std::filesystem::path ShippedDataDir();

    engine::Engine& engine() { return *engine_; }
    const std::filesystem::path& saveDir() const { return saveDir_; }

    // Sets the campaign level and loads the campaign scene, stepping until its manager exists.
    // False when no manager came within the frames.
    bool LoadCampaignLevel(int level, int maxFrames = 120);
    void Frames(int n);
    void Seconds(double seconds);
    // Steps until the predicate holds (true) or the frames run out (false).
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames);

    // The installer and manager of the loaded level scene; none when there is none.
    LevelInstaller* Installer() const;
    LevelManager* Manager() const;
    std::shared_ptr<LevelManager> ManagerPtr() const;

    // A synthetic pointer click at the widget's screen rectangle, through the event system.
    void Click(const engine::GameObject& widget);
    void ClickAt(engine::Vector2 point);
    // The player's fire control: pressed, held, released (the mouse button of the input map).
    void PressFire();
    void ReleaseFire();

    // The analytics events sent so far, by name, with their parameters parsed.
    std::vector<nlohmann::json> AnalyticsEvents(const std::string& name) const;
    // Runs a debug-console line.
    std::string Console(const std::string& line);

    // Read by the tests.
    engine::LogCapture& log() { return *log_; }
    GUIManagerEvents events = GUIManagerEvents::Create();
    PresetLibrary presets;
    std::shared_ptr<engine::PrefabRegistry> prefabs;
    std::shared_ptr<engine::di::Container> container;  // the project container
    std::shared_ptr<HarnessTutorials> tutorials;
    BootstrapInstaller* installer = nullptr;
    std::shared_ptr<UserData> userData;
    std::shared_ptr<GUIManager> guiManager;
    GUIView* guiView = nullptr;
    std::shared_ptr<LoadSceneController> sceneLoader;
    std::unique_ptr<engine::sdk::AnalyticsSdk> analytics;  // none with Options::appSdks
    std::unique_ptr<engine::sdk::SdkServices> sdks;        // with Options::appSdks
    // The analytics stand-in in use, whichever made it.
    engine::sdk::AnalyticsSdk& Analytics() const { return sdks ? sdks->analytics : *analytics; }

private:
    void Boot();
    void MarkTutorialsPassed();

    Options options_;
    std::filesystem::path saveDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::LogCapture> log_;
};
