#pragma once

// The player's medkit. Each later useHeal spends one medkit, if any is left, and heals by sending a
// negative hit through the player's hit box, so the difficulty's incoming-damage coefficient scales
// the heal as it scales damage. The player model caps the health at its maximum.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseDisposable.h"
#include "game/core/ReactiveEvent.h"
#include "game/gameplay/DamageContext.h"

class DamageObservable;

class Medkit : public BaseDisposable {
public:
    // healAmount is kept for the callers; the heal itself is the fixed record.
    Medkit(DamageObservable* damageObservable, float healAmount, std::shared_ptr<ReactiveEvent<>> useHeal,
           std::shared_ptr<engine::IntReactiveProperty> medKitCount);

    void Use();
    void Dispose() override;

    float healAmount() const { return _healAmount; }
    const DamageContext& healCtx() const { return _healCtx; }

private:
    engine::Ref<DamageObservable> _damageObservable;
    float _healAmount = 0.0f;
    std::shared_ptr<ReactiveEvent<>> _useHeal;
    std::shared_ptr<engine::IntReactiveProperty> _medKitCount;
    engine::DisposablePtr _disposable;
    DamageContext _healCtx{-100.0f, 1.0f, 100.0f, 0.0f};
};
