#pragma once
// A level test over the level harness: records the arrivals at waypoints and the enemy triggers
// with their game times, kills the living enemies through their hit boxes, and closes the start
// window where a player presses it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/rx/Disposable.h"
#include "game/gameplay/DamageContext.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/UnitView.h"
#include "game/level/LevelManager.h"
#include "game/ui/GUIManager.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/StartShoutoutWindow.h"
#include "game/units/BaseUnitPm.h"
#include "game/userdata/UserData.h"
#include "tests/support/LevelHarness.h"

namespace level_play {

// A data folder of the test's own: the shipped presets (and the rest of the shipped folder), with
// level files written or removed by the test. Removed with everything in it when the test ends.
struct ScratchData {
    ScratchData() {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("shooter-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::copy(LevelHarness::ShippedDataDir(), path, std::filesystem::copy_options::recursive);
    }
    ~ScratchData() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;

    std::filesystem::path Level(int n) const { return path / "levels" / ("level" + std::to_string(n) + ".json"); }
    nlohmann::json ReadLevel(int n) const {
        std::ifstream in(Level(n));
        return nlohmann::json::parse(in);
    }
    void WriteLevel(int n, const std::string& text) const { std::ofstream(Level(n), std::ios::binary) << text; }
    void WriteLevel(int n, const nlohmann::json& level) const { WriteLevel(n, level.dump()); }
    void RemoveLevel(int n) const { std::filesystem::remove(Level(n)); }

    std::filesystem::path path;
};

class LevelPlayTest : public ::testing::Test {
protected:
    LevelPlayTest() = default;
    explicit LevelPlayTest(const ScratchData& data) : h(LevelHarness::Options{data.path, 1}) {}
    ~LevelPlayTest() override {
        for (auto& d : subs_)
            if (d) d->Dispose();
    }

    double Now() { return h.engine().time().time(); }

    // Arrival and trigger times from now on.
    void Record(LevelManager& m) {
        subs_.push_back(m.onPlayerAtPoint()->SubscribeWithSkip([this](const bool& at) {
            atPoint = at;
            (at ? arrivals : departures).push_back(Now());
        }));
        subs_.push_back(m.onTriggerEnemy()->SubscribeWithSkip([this](const bool& on) {
            if (on) triggers.push_back(Now());
        }));
    }

    // Loads the level and closes its start window as a player does; true once the level started.
    bool StartLevel(int level) {
        if (!h.LoadCampaignLevel(level)) return false;
        LevelManager* m = h.Manager();
        Record(*m);
        if (!h.StepUntil([&] { return m->waitingForStartWindow(); }, 120)) return false;
        CloseStartWindow();
        return h.StepUntil([&] { return m->levelStarted(); }, 30);
    }

    void CloseStartWindow() {
        auto start = h.guiManager->GetWindow<StartShoutoutWindow>();
        ASSERT_TRUE(start);
        ASSERT_TRUE(h.StepUntil([&] { return start->IsShown(); }, 60)) << "a window before it may still be hiding";
        h.Click(start->CloseBtn()->gameObject());
    }

    // The player killed where it stands, through the debug console; true once the lose window shows.
    bool DieAndWaitForTheLoseWindow(LevelManager& m) {
        h.Console("PlayerTakeDmg 100000");
        if (!h.StepUntil([&] { return m.resultReached(); }, 120)) return false;
        auto lose = h.guiManager->GetWindow<LoseWindow>();
        return lose && h.StepUntil([&] { return lose->IsShown(); }, 60);
    }
    // The lose window's restart or close, pressed once its buttons take clicks.
    void PressLoseWindow(bool restart) {
        auto lose = h.guiManager->GetWindow<LoseWindow>();
        ASSERT_TRUE(lose);
        h.Seconds(3);
        h.Click(restart ? lose->_restartBtn->gameObject() : lose->CloseBtn()->gameObject());
    }

    // The soft currency as the save holds it.
    int SavedSoftCurrency() {
        const std::string text = h.engine().prefs().GetString(UserData::ProgressKey);
        if (text.empty()) return -1;
        return nlohmann::json::parse(text).value("softCurrency", -1);
    }

    // Hits every living enemy's body hard enough to kill it; how many were hit.
    static int KillLivingEnemies(LevelManager& m) {
        int hit = 0;
        const auto units = *m.enemyUnits();  // a death edits the shared list
        for (const auto& unit : units) {
            if (!unit || unit->isDead() || !unit->view() || !unit->view()->BodyDamageObservable()) continue;
            unit->view()->BodyDamageObservable()->Hit(DamageContext(100000.0f, 1.0f, 100.0f, 0.0f));
            ++hit;
        }
        return hit;
    }

    // The player stands at the waypoint of the manager's current step (not still at the last one).
    bool AtCurrentWaypoint(const LevelManager& m) const {
        return atPoint && static_cast<int>(arrivals.size()) == m.stepIndex() + 1;
    }

    // Kills each wave as it comes, while the player stands at a waypoint, until the level reaches a
    // result; false when it does not in time.
    bool PlayToTheEnd(LevelManager& m, int maxFrames) {
        return h.StepUntil(
            [&] {
                if (AtCurrentWaypoint(m)) KillLivingEnemies(m);
                return m.resultReached();
            },
            maxFrames);
    }

    LevelHarness h;
    bool atPoint = false;
    std::vector<double> arrivals;
    std::vector<double> departures;
    std::vector<double> triggers;

private:
    std::vector<engine::DisposablePtr> subs_;
};

}  // namespace level_play
