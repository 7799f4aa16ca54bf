/*
 * Fits a fixed-length reload clip into the step's duration: the first frame of a turn fires the
 * trigger and sets the playback speed, later frames only count time, and the last one restores
 * speed 1.
 */
#include "game/units/strategy/ReloadStrategy.h"

#include "game/units/BaseUnitPm.h"

ReloadStrategy::ReloadStrategy(float duration, std::string reloadKey, std::shared_ptr<const UnitPreset> preset)
    : StrategyBase(duration), _reloadKey(std::move(reloadKey)), _preset(std::move(preset)) {}

float ReloadStrategy::ClipLength(InteractiveWeaponType type) {
    switch (type) {
        case InteractiveWeaponType::RIFLE: return 5.0f;
        case InteractiveWeaponType::SHOTGUN: return 5.0f;
        case InteractiveWeaponType::PISTOL: return 2.6f;
        case InteractiveWeaponType::SNIPER: return 5.0f;
        default: return 0.0f;
    }
}

bool ReloadStrategy::Execute(BaseUnitPm& unit) {
    if (_isStart) {
        _isStart = false;
        _elapsedTime = 0.0f;
        unit.SetTriggerAnimation(_reloadKey);
        const auto& weapon = _preset ? _preset->WeaponPreset() : nullptr;
        // A pistol clip of 2.6 s in a 1.3 s row plays at speed 2; with no preset or weapon the
        // length is 0, and so is the speed.
        const float clip = ClipLength(weapon ? weapon->weaponType : InteractiveWeaponType::NONE);
        // A zero duration would make the speed infinite; the clip then plays at its own pace.
        unit.SetFloatAnimation(_duration > 0.0f ? clip / _duration : 1.0f, kReloadSpeed);
    }
    Reload();
    if (_elapsedTime < _duration) return false;
    unit.SetFloatAnimation(1.0f, kReloadSpeed);
    ResetTurn();
    return true;
}

void ReloadStrategy::Reload() { _elapsedTime += DeltaTime(); }
