#pragma once
// The game as the bootstrap brings it up, for the level tests: an engine on a scratch save folder
// (and, when asked, a scratch data folder), the presets of data/presets, the project container with
// everything a level scene resolves, the interface root and its window manager, the scene loader,
// the analytics stand-in recording what the levels send, and the scenes registered with the real
// level scenes. Helpers load a campaign level, step frames and seconds, find the live manager, click
// interface buttons where a player sees them and read the analytics events.
//
// The pieces the real bootstrap should reuse are Bindings() (what a level needs bound) and the
// order of Boot().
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
#include "game/core/GUIManagerEvents.h"
#include "game/presets/PresetLibrary.h"
#include "game/tutorial/ITutorialManager.h"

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
        // A data folder of the test's own (levels/ and presets/ inside); none: the shipped one.
        std::optional<std::filesystem::path> dataDir;
        std::uint32_t seed = 1;
    };

    LevelHarness();
    explicit LevelHarness(Options options);
    ~LevelHarness();
    LevelHarness(const LevelHarness&) = delete;
    LevelHarness& operator=(const LevelHarness&) = delete;

    // The shipped data folder, for tests that copy it into a scratch one.
    static std::filesystem::path ShippedDataDir();

    engine::Engine& engine() { return *engine_; }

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
    std::shared_ptr<engine::di::Container> container;
    std::shared_ptr<HarnessTutorials> tutorials;
    std::shared_ptr<UserData> userData;
    std::shared_ptr<GUIManager> guiManager;
    GUIView* guiView = nullptr;
    std::shared_ptr<LoadSceneController> sceneLoader;
    std::unique_ptr<engine::sdk::AnalyticsSdk> analytics;

private:
    void Boot();
    void Bindings();

    Options options_;
    std::filesystem::path saveDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::LogCapture> log_;
};
