#pragma once

// Hit boxes. A DamageObservable sits on a collider of a unit, the player, a helmet, a barrel or the
// boss; a hit adjusts the record for the kind of hit box and publishes it at once to whoever
// owns the target. Nothing is kept: a hit made while nobody listens is lost.

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/gameplay/DamageContext.h"

class DamageObservable : public BaseMonobehaviour {
public:
    // The processed records, from the next hit on; owners register the handle with their owner.
    engine::Observable<DamageContext> OnDamageTaken() { return _damageSubject.AsObservable(); }

    void Hit(DamageContext ctx);
    // A hit of _testDamage for trying a hit box out by hand.
    void TestDamage();

    float _testDamage = 35.0f;  // set by the scene builders

protected:
    virtual DamageContext ProcessDamage(DamageContext ctx) = 0;

    engine::Subject<DamageContext> _damageSubject;
};

class BodyDamageObservable : public DamageObservable {
protected:
    DamageContext ProcessDamage(DamageContext ctx) override;
};

class HelmetDamageObservable : public DamageObservable {
protected:
    DamageContext ProcessDamage(DamageContext ctx) override;
};

// Applies the attacker's critical factor.
class HeadDamageObservable : public DamageObservable {
protected:
    DamageContext ProcessDamage(DamageContext ctx) override;
};

// Scales everything that reaches the player, heals included, by the level difficulty's coefficient.
class PlayerDamageObservable : public DamageObservable {
public:
    void SetIncomingDamageCoef(float coef) { _incomingDamageCoef = coef; }

protected:
    DamageContext ProcessDamage(DamageContext ctx) override;

private:
    float _incomingDamageCoef = 1.0f;
};
