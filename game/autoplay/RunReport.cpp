/*
 * Polls the active scene and its level manager once per frame and turns the differences from the
 * last frame into printed lines and summary counts. Scene runs first, because a new build index
 * drops the cached installer that Level then looks up again. Level notices when the watched
 * manager changes, then drives Begin, Progress and Result from the manager's current state. The
 * remembered step, wave and flags belong to one manager and are reset when another takes its
 * place.
 */
#include "game/autoplay/RunReport.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/level/BaseLevelManager.h"
#include "game/level/LevelInstaller.h"
#include "game/player/PlayerPm.h"
#include "game/presets/DifficultyPresetSO.h"

RunReport::RunReport(engine::Engine& engine, Print print) : _engine(engine), _print(std::move(print)) {}

void RunReport::Frame() {
    Scene();
    Level();
}

void RunReport::Scene() {
    engine::Scene& scene = _engine.scenes().GetActiveScene();
    if (scene.buildIndex() == _scene) return;
    _scene = scene.buildIndex();
    _print(fmt::format("scene {}: {}", scene.buildIndex(), scene.name()));
    _installer = nullptr;
}

void RunReport::Level() {
    if (!_installer) {
        for (engine::GameObject* root : _engine.scenes().GetActiveScene().GetRootGameObjects())
            if (auto* installer = root->GetComponent<LevelInstaller>()) {
                _installer = installer;
                break;
            }
    }
    std::shared_ptr<BaseLevelManager> now;
    if (LevelInstaller* installer = _installer.get()) now = installer->levelManager();
    // A disposed manager may still be held by its installer; it counts as no level.
    if (now && now->isDisposed()) now.reset();

    const std::shared_ptr<BaseLevelManager> watched = _manager.lock();
    // An expired weak pointer and no manager at all both lock to null, so comparing pointers alone
    // would miss a level that vanished with no successor. The flag tells them apart.
    const bool gone = _watching && (!watched || watched->isDisposed());
    if (gone || watched != now) {
        // The level scene went away, or another came: a level that never began could not load.
        if (_watching && !_begun && !_resultSeen) {
            ++_summary.failedToStart;
            _summary.lastLevel = _level;
            _print(fmt::format("level {} could not start", _level));
        }
        _manager = now;
        _watching = now != nullptr;
        _begun = _result = _resultSeen = false;
        _step = _wave = 0;
        _health.clear();
        if (now) _level = now->events().companyLevel ? now->events().companyLevel->Value() : 0;
    }
    if (!now) return;
    const BaseLevelManager& m = *now;

    if (!_begun && m.difficulty()) Begin(m);
    if (!_begun) return;
    // Refreshed before Progress and Result so their lines carry this frame's health. Rounding up
    // keeps a barely living player off zero: 83.2 of 100 prints 84/100, and a negative value
    // prints 0.
    if (const auto& pm = m.playerPm(); pm && pm->HealthReactive() && pm->maxHealth() > 0.0f)
        _health = fmt::format("{}/{}", static_cast<int>(std::ceil(std::max(0.0f, pm->HealthReactive()->Value()))),
                              static_cast<int>(std::ceil(pm->maxHealth())));
    // Runs before Result, so clears seen in the same frame are printed ahead of the result line.
    Progress(m);
    if (m.resultReached() && !_result) Result(m);
    // A restart after a loss: the attempt begins again.
    if (!m.resultReached() && _result) {
        _result = false;
        _step = _wave = 0;
        Begin(m);
    }
}

void RunReport::Begin(const BaseLevelManager& m) {
    _begun = true;
    ++_summary.attempts;
    // Starts from the manager's own position, so Progress announces only what changes from here
    // on.
    _step = m.stepIndex();
    _wave = m.waveIndex();
    const std::size_t waypoints = m.level().waypoints.size();
    _print(fmt::format("level {}, grade {}: {} waypoint{}", _level, m.difficulty()->difficultyType, waypoints,
                       waypoints == 1 ? "" : "s"));
}

void RunReport::Progress(const BaseLevelManager& m) {
    const auto& waypoints = m.level().waypoints;
    const int step = m.stepIndex();
    const int wave = m.waveIndex();
    if (step < _step) {  // back to the start: a restart
        _step = step;
        _wave = wave;
        return;
    }
    // Catches up one waypoint at a time, even if several passed between frames. The last wave is
    // announced here: going from step 0, wave 1 to step 1 prints wave 2 of waypoint 1, then
    // waypoint 1.
    while (_step < step) {
        const bool fought = _step < static_cast<int>(waypoints.size()) && !waypoints[_step].noEnemy;
        if (fought) _print(fmt::format("level {}: wave {} of waypoint {} cleared", _level, _wave + 1, _step + 1));
        ++_step;
        _wave = 0;
        _print(fmt::format("level {}: waypoint {} of {} {}{}", _level, _step, waypoints.size(),
                           fought ? "cleared" : "passed", _health.empty() ? "" : ", health " + _health));
    }
    while (_wave < wave) {
        ++_wave;
        _print(fmt::format("level {}: wave {} of waypoint {} cleared", _level, _wave, _step + 1));
    }
}

void RunReport::Result(const BaseLevelManager& m) {
    _result = _resultSeen = true;
    // A win moves the campaign on; a loss leaves it where it was.
    const int levelNow = m.events().companyLevel ? m.events().companyLevel->Value() : _level;
    // The level was stored when its manager appeared, so a stored 3 against a current 4 is a win,
    // and 3 against 3 a loss.
    const bool won = levelNow > _level;
    ++_summary.played;
    ++(won ? _summary.won : _summary.lost);
    _summary.lastLevel = _level;
    _print(fmt::format("level {} {} in {:.1f} s: reward {} soft{}", _level, won ? "won" : "lost", m.levelTime(),
                       m.levelReward(), _health.empty() ? "" : ", health " + _health));
}
