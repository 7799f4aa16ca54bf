#pragma once

// What a run looks like from the terminal: one line per event a player would want to see, read
// from the game after each frame (the active scene, the live level manager behind its installer,
// its player's health), and the counts of a summary. It only reads: nothing it does reaches game
// state, so a run with it and a run without it play the same.
//
// Lines, in the order they happen:
//   scene 2: Gameplay
//   level 3, grade Hard: 4 waypoints
//   level 3: wave 1 of waypoint 1 cleared
//   level 3: waypoint 1 of 4 cleared, health 84/100
//   level 3 won in 93.4 s: reward 150 soft, health 61/100
//   level 3 lost in 40.2 s: reward 37 soft
//   level 3 could not start
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class Engine;
}
class BaseLevelManager;
class LevelInstaller;

class RunReport {
public:
    using Print = std::function<void(const std::string&)>;

    struct Summary {
        int attempts = 0;  // level attempts begun, restarts included
        int played = 0;    // levels that reached a result
        int won = 0;
        int lost = 0;
        int failedToStart = 0;  // level scenes that went away before their level began
        int lastLevel = 0;      // the campaign level of the latest result or failure
    };

    RunReport(engine::Engine& engine, Print print);

    // After each frame.
    void Frame();

    const Summary& summary() const { return _summary; }

private:
    void Scene();
    void Level();
    void Begin(const BaseLevelManager& m);
    void Progress(const BaseLevelManager& m);
    void Result(const BaseLevelManager& m);

    engine::Engine& _engine;
    Print _print;
    Summary _summary;

    int _scene = -1;  // the build index announced last
    engine::Ref<LevelInstaller> _installer;  // of the active scene, found once per scene
    // The level being watched.
    std::weak_ptr<BaseLevelManager> _manager;
    bool _watching = false;
    int _level = 0;          // its campaign level, read when its scene came
    bool _begun = false;     // its grade is chosen: the level file loaded and the attempt began
    bool _result = false;    // the attempt reached a result
    bool _resultSeen = false;  // a result was reached in some attempt of this scene
    int _step = 0;
    int _wave = 0;
    std::string _health;  // the player's, as last seen: "84/100"
};
