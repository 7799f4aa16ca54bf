#pragma once
// The campaign scene's level manager. It loads the file of the current campaign level, builds the
// cover-shooter player with its weapons, HUD links, cameras and skills, shows the start window and
// starts the level once it has closed, spawns each wave from the file, drives the in-level
// tutorials of the first levels, answers the win, lose, upgrade and start windows, and offers the
// debug commands "WinLevel", "Next" and "SwitchAI" while it lives.
//
// Made by its installer through BaseLevelManager::Create (construct, inject, init) and disposed by
// it when the scene goes. The start routine runs on later frames and is cancelled with the manager.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"
#include "game/level/BaseLevelManager.h"

class InputTutorial;
class InteractiveObjectsSpawner;
class PlayerController;

class LevelManager : public BaseLevelManager {
public:
    static constexpr const char* kJsonFileName = "level";
    static constexpr const char* kLevelObjectsHolder = "LevelObjectsHolder";
    // Campaign levels above this one start with a medkit and a grenade.
    static constexpr int kLastLevelWithoutItems = 3;
    // The level whose start window arms the player again once it closes.
    static constexpr int kRearmLevel = 5;
    // The level of the grenade and medkit walkthroughs, and the arrivals before the medkit's.
    static constexpr int kItemTutorialLevel = 4;
    static constexpr int kArrivalsBeforeMedKitTutorial = 13;
    static constexpr float kHealAmount = 50.0f;
    // Up to this level a win pays the soft currency alone; past it also a reward pattern.
    static constexpr int kSoftOnlyRewardLevel = 6;
    static constexpr int kLastRewardPattern = 7;  // the campaign cycles through patterns 0 .. 7
    // A win that reaches this level completes the first-start walkthrough.
    static constexpr int kFirstStartTutorialEnd = 7;

    explicit LevelManager(Ctx ctx);

    void Init() override;
    // The load callback: starts the start routine and returns.
    void StartAfterLoad(BaseLevelHolder level);
    void Reload() override;
    void LoadEnvironment();
    void LoadPlayer() override;
    static std::vector<engine::Vector3> GetPathFromLevel(const BaseLevelHolder& level);
    void LoadWave() override;
    void WinLevel() override;
    void LoseLevel() override;
    void SpawnInteractiveObjects() {}

    // Read by tests, the autoplayer and debug views.
    const Signal<bool>& onFire() const { return _onFire; }
    const Signal<bool>& onAimGrenade() const { return _onAimGrenade; }
    const Signal<>& onGoNextPoint() const { return _onGoNextPoint; }
    engine::GameObject* environmentInstance() const { return _environment.get(); }
    const std::shared_ptr<InteractiveObjectsSpawner>& interactiveObjectsSpawner() const { return _spawner; }
    // How many times the start routine has shown the start window and how far it got.
    int startRoutineRuns() const { return _startRoutineRuns; }
    bool waitingForStartWindow() const { return _waitingForStartWindow; }
    bool levelStarted() const { return _levelStarted; }
    int armings() const { return _armings; }

protected:
    void OnDispose() override;

private:
    engine::Task<> StartRoutine(std::shared_ptr<LevelManager> self, engine::CancellationToken token);
    void TutorialHook(bool atPoint);
    void OnArrival(bool atPoint);
    void ArmPlayer();
    void RegisterConsoleCommands();
    bool IsCurrentWaypointNoEnemy() const;
    // Puts a count on a HUD button's label, now and on every change.
    void BindCountLabel(engine::Component* button, const std::shared_ptr<engine::IntReactiveProperty>& count);
    void ResetItemCounts();
    bool IsLevelPlaying() const;

    Signal<bool> _onFire;
    Signal<bool> _onCanFire;
    Signal<bool> _onCanInputGrenade;
    Signal<bool> _onCorve;
    Signal<bool> _onAimGrenade;
    Signal<bool> _useGrenade;
    Signal<> _onShot;
    Signal<> _onChangeWeapon;
    Signal<> _onLastPoint;
    Signal<> _onGoNextPoint;
    Value<engine::Ref<engine::Transform>> _playerTransform;
    std::shared_ptr<std::vector<engine::Ref<engine::Transform>>> _enemys;
    engine::DisposablePtr _inputTurorDisposable;
    std::shared_ptr<InputTutorial> inputTutor;

    engine::Ref<engine::GameObject> _environment;
    std::shared_ptr<InteractiveObjectsSpawner> _spawner;
    bool _itemTutorialsStarted = false;
    int _startRoutineRuns = 0;
    bool _waitingForStartWindow = false;
    bool _levelStarted = false;
    int _armings = 0;
};
