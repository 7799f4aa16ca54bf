/*
 * Each hit passes through the hit box's own ProcessDamage before subscribers see it; body and
 * helmet boxes pass it on unchanged.
 */
#include "game/gameplay/DamageObservable.h"

void DamageObservable::Hit(DamageContext ctx) { _damageSubject.OnNext(ProcessDamage(ctx)); }

void DamageObservable::TestDamage() { Hit(DamageContext(_testDamage, 1.0f, 100.0f, 3.0f)); }

DamageContext BodyDamageObservable::ProcessDamage(DamageContext ctx) { return ctx; }

DamageContext HelmetDamageObservable::ProcessDamage(DamageContext ctx) { return ctx; }

DamageContext HeadDamageObservable::ProcessDamage(DamageContext ctx) {
    // With Damage 35 and a factor of 2, subscribers receive 70; a factor of 0 cancels the hit.
    ctx.Damage *= ctx.CriticalDamageMultiplier;
    return ctx;
}

DamageContext PlayerDamageObservable::ProcessDamage(DamageContext ctx) {
    ctx.Damage *= _incomingDamageCoef;
    return ctx;
}
