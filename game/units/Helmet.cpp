/*
 * Tracks a helmet's strength, saved in full by Awake and restored by ActiveHelmet, and switches
 * view and collider off once damage uses it up.
 */
#include "game/units/Helmet.h"

#include "engine/core/GameObject.h"

void Helmet::Awake() {
    _health = _healthHelmet;
    if (HelmetDamageObservable* observable = _helmetObservable.get()) {
        // The callback holds a Ref instead of this, so a hit arriving after the helmet is gone
        // does nothing.
        engine::Ref<Helmet> self(this);
        _disposableHelmet = observable->OnDamageTaken().Subscribe([self](const DamageContext& ctx) {
            if (Helmet* helmet = self.get()) helmet->TakeDamage(ctx);
        });
    }
}

void Helmet::OnDestroy() {
    if (auto d = std::move(_disposableHelmet)) d->Dispose();
}

void Helmet::ActiveHelmet() {
    if (auto* view = _viewHelmet.get()) view->gameObject().SetActive(true);
    if (auto* collider = _coliderHelmet.get()) collider->SetEnabled(true);
    _healthHelmet = _health;
}

void Helmet::TakeDamage(const DamageContext& ctx) {
    // From 50, two hits of 30 leave 20 and -10; further hits stop here.
    if (_healthHelmet <= 0.0f) return;
    _healthHelmet -= ctx.Damage;
    if (_healthHelmet <= 0.0f) DestroyHelmet();
}

void Helmet::DestroyHelmet() {
    if (auto* view = _viewHelmet.get()) view->gameObject().SetActive(false);
    if (auto* collider = _coliderHelmet.get()) collider->SetEnabled(false);
}
