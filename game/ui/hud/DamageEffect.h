#pragma once
// The low-health overlay: a full-screen red canvas group that pulses harder as the player's health
// falls. States: 0 off (above half health), 1 at or below half, 2 at or below a quarter, 3 at or
// below a tenth. Without force the state only rises while health stays at or below half, so healing
// a little keeps the stronger pulse. A power hit shows the strongest pulse for its duration whatever
// the health, then the state is worked out again with force, so it may fall.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseDisposable.h"
#include "game/core/ReactiveEvent.h"

namespace engine {
class CanvasGroup;
class Tween;
}  // namespace engine

class DamageEffect : public BaseDisposable {
public:
    DamageEffect();

    // Overlay alpha 0, state 0; follows later health changes and later power hits (whose value is
    // the strongest pulse's duration in seconds). The subscriptions end with the overlay or with
    // this model, whichever goes first.
    void Init(engine::CanvasGroup& damageOverlay, std::shared_ptr<engine::ReactiveProperty<float>> health,
              float maxHealth, std::shared_ptr<ReactiveEvent<float>> onPowerDamage);

    // `fraction` is health over maximum.
    void OnHealthChanged(float fraction, bool force);
    // Restarts the loop: low alpha, fade to the high one, hold, fade back, hold.
    void StartPulse();
    void DisableEffect();
    void ApplyTemporaryMaxEffect(float duration);
    void EnableEffect();
    void SetAlphaRange(float from, float to);
    void SetAlpha(float alpha);

    int currentState() const { return _currentState; }
    bool isActive() const { return _isActive; }
    bool isPowerShot() const { return _isPowerShot; }
    float lowAlpha() const { return _fadeOutAlpha; }
    float highAlpha() const { return _fadeInAlpha; }

    static constexpr float _fadeInDuration = 0.5f;
    static constexpr float _fadeOutDuration = 0.5f;
    static constexpr float _holdDuration = 0.5f;  // at the high alpha
    static constexpr float _pulseDelay = 2.0f;    // at the low alpha

protected:
    void OnDispose() override;

private:
    // Health over maximum; full health when there is no maximum to measure against.
    float HealthFraction() const;
    void KillPulse();

    engine::Ref<engine::CanvasGroup> _damageOverlay;
    std::shared_ptr<engine::Tween> _pulseTween;
    std::shared_ptr<engine::CompositeDisposable> _tempEffectDisposables = std::make_shared<engine::CompositeDisposable>();
    bool _isActive = false;
    float _maxHealth = 0.0f;
    float _fadeOutAlpha = 0.1f;
    float _fadeInAlpha = 0.2f;
    int _currentState = 0;
    std::shared_ptr<engine::ReactiveProperty<float>> _health;
    bool _isPowerShot = false;
};
