/*
 * Spends medkits from a shared count, each heal travelling as a negative hit through the player's
 * hit box.
 */
#include "game/player/Medkit.h"

#include "game/gameplay/DamageObservable.h"
#include "game/sound/SoundManager.h"

Medkit::Medkit(DamageObservable* damageObservable, float healAmount, std::shared_ptr<ReactiveEvent<>> useHeal,
               std::shared_ptr<engine::IntReactiveProperty> medKitCount)
    : _damageObservable(damageObservable),
      _healAmount(healAmount),
      _useHeal(std::move(useHeal)),
      _medKitCount(std::move(medKitCount)) {
    if (_useHeal) _disposable = _useHeal->SubscribeWithSkip([this] { Use(); });
}

void Medkit::Use() {
    // A missing count is treated like an empty one, so neither sound nor heal follows and the
    // count can't go below zero.
    if (!_medKitCount || _medKitCount->Value() < 1) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayHealSound();
    if (DamageObservable* hitBox = _damageObservable.get()) hitBox->Hit(_healCtx);
    _medKitCount->SetValue(_medKitCount->Value() - 1);
}

void Medkit::Dispose() {
    BaseDisposable::Dispose();
    // The subscription's callback holds a bare this, so it must end here.
    if (_disposable) _disposable->Dispose();
    _disposable = nullptr;
}
