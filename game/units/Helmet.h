#pragma once
// A breakable helmet: its capsule encloses the head, so head shots meet it first until its strength
// is spent; then it is hidden and its capsule disabled until the next unit that wears one takes the
// view (ActiveHelmet). A helmet never activated keeps its template state.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/rx/Disposable.h"
#include "game/gameplay/DamageContext.h"
#include "game/gameplay/DamageObservable.h"

class Helmet : public engine::Component {
public:
    // Set by the template builder, before the object wakes.
    engine::Ref<HelmetDamageObservable> _helmetObservable;
    float _healthHelmet = 50.0f;  // the strength, then what is left of it
    engine::Ref<engine::CapsuleCollider> _coliderHelmet;
    engine::Ref<engine::Transform> _viewHelmet;

    void ActiveHelmet();
    void TakeDamage(const DamageContext& ctx);
    void DestroyHelmet();

    float RemainingStrength() const { return _healthHelmet; }
    float Strength() const { return _health; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::DisposablePtr _disposableHelmet;
    float _health = 0.0f;  // the strength remembered at creation
};

// A hit box that passes damage through as it comes.
class HelmetObservable : public DamageObservable {
protected:
    DamageContext ProcessDamage(DamageContext ctx) override { return ctx; }
};
