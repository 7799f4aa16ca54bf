/*
 * Drives one overlay's alpha from health and power hits through a looping tween. A health change
 * reaches OnHealthChanged, which picks an alpha range and restarts the pulse. A power hit sets
 * _isPowerShot, which holds that path off until a delayed call clears it and works out the state
 * from the health at that moment. StartPulse reads the two alpha fields as it builds the sequence,
 * so they must be set before it runs.
 */
#include "game/ui/hud/DamageEffect.h"

#include "engine/tween/Shortcuts.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "game/core/ReactiveExtensions.h"

// The pending end of a power hit goes with this model, disposed or dropped.
DamageEffect::DamageEffect() { AddDispose(_tempEffectDisposables); }

void DamageEffect::Init(engine::CanvasGroup& damageOverlay, std::shared_ptr<engine::ReactiveProperty<float>> health,
                        float maxHealth, std::shared_ptr<ReactiveEvent<float>> onPowerDamage) {
    _damageOverlay = &damageOverlay;
    _health = std::move(health);
    _maxHealth = maxHealth;
    _currentState = 0;
    damageOverlay.alpha = 0.0f;
    // The handles are held here (AddDispose) and by the overlay, so `this` outlives every call.
    if (onPowerDamage) {
        auto handle = AddDispose(onPowerDamage->SubscribeWithSkip([this](const float& duration) {
            _isPowerShot = true;
            ApplyTemporaryMaxEffect(duration);
        }));
        damageOverlay.DisposeOnDestroy(handle);
    }
    if (_health) {
        // The current value is skipped, so health that is already low shows no pulse until it next
        // changes.
        auto handle = AddDispose(_health->SubscribeWithoutReplay([this](const float&) {
            if (!_isPowerShot) OnHealthChanged(HealthFraction(), false);
        }));
        damageOverlay.DisposeOnDestroy(handle);
    }
}

float DamageEffect::HealthFraction() const {
    // The negated comparison also catches a maximum that is not a number.
    if (!_health || !(_maxHealth > 0.0f)) return 1.0f;
    return _health->Value() / _maxHealth;
}

void DamageEffect::OnHealthChanged(float fraction, bool force) {
    if (fraction > 0.5f) {
        _currentState = 0;
        DisableEffect();
        return;
    }
    // DisableEffect leaves _currentState alone, so after a direct call the state may still be
    // above 0 and the branch below returns early; this start is then what resumes the pulse, with
    // the stored range.
    if (!_isActive) {
        _isActive = true;
        StartPulse();
    }
    int state;
    float low, high;
    // From state 1, a fall to 0.2 enters state 2. A rise to 0.3 then returns without a change,
    // while the same 0.3 with force drops to state 1.
    if (fraction <= 0.1f && (_currentState < 3 || force)) {
        state = 3, low = 0.5f, high = 0.7f;
    } else if (fraction <= 0.25f && (_currentState < 2 || force)) {
        state = 2, low = 0.3f, high = 0.5f;
    } else if (_currentState > 0 && !force) {
        return;
    } else {
        state = 1, low = 0.1f, high = 0.3f;
    }
    _currentState = state;
    _fadeOutAlpha = low;
    _fadeInAlpha = high;
    StartPulse();
}

void DamageEffect::KillPulse() {
    if (auto pulse = std::move(_pulseTween)) pulse->Kill();
    _pulseTween = nullptr;
}

void DamageEffect::StartPulse() {
    KillPulse();
    engine::CanvasGroup* overlay = _damageOverlay.get();
    if (!overlay) return;
    // The sequence ends at this alpha too, so the loop repeats without a jump.
    overlay->alpha = _fadeOutAlpha;
    auto pulse = engine::CreateSequence();
    pulse->Append(engine::DOFade(*overlay, _fadeInAlpha, _fadeInDuration))
        ->AppendInterval(_holdDuration)
        ->Append(engine::DOFade(*overlay, _fadeOutAlpha, _fadeOutDuration))
        ->AppendInterval(_pulseDelay)
        ->SetLoops(-1)
        ->SetTarget(*overlay);
    _pulseTween = pulse;
}

void DamageEffect::DisableEffect() {
    if (!_isActive) return;
    _isActive = false;
    KillPulse();
    if (engine::CanvasGroup* overlay = _damageOverlay.get()) {
        // Kills other fades on the overlay as well, which could otherwise overwrite the zero.
        engine::DOKill(*overlay);
        overlay->alpha = 0.0f;
    }
}

void DamageEffect::ApplyTemporaryMaxEffect(float duration) {
    KillPulse();
    // Drops the pending end of an earlier hit: a 3-second hit followed 2 seconds later by another
    // ends at 5 seconds, not 3.
    _tempEffectDisposables->Clear();
    _isActive = true;
    _fadeOutAlpha = 0.5f;
    _fadeInAlpha = 0.7f;
    StartPulse();
    _tempEffectDisposables->Add(ReactiveExtensions::DelayedCall(duration, [this] {
        _isPowerShot = false;
        OnHealthChanged(HealthFraction(), true);
    }));
}

void DamageEffect::EnableEffect() {
    _isActive = true;
    StartPulse();
}

void DamageEffect::SetAlphaRange(float from, float to) {
    _fadeOutAlpha = from;
    _fadeInAlpha = to;
    if (_isActive) StartPulse();
}

void DamageEffect::SetAlpha(float alpha) {
    if (engine::CanvasGroup* overlay = _damageOverlay.get()) overlay->alpha = alpha;
}

void DamageEffect::OnDispose() {
    KillPulse();
    if (engine::CanvasGroup* overlay = _damageOverlay.get()) engine::DOKill(*overlay);
    _tempEffectDisposables->Dispose();
}
