#pragma once

// One hit, handed to a hit box by value: bullets, explosions, console kills, and heals (negative
// damage). A hit box's change to its copy never reaches the caller's.

struct DamageContext {
    float Damage = 0.0f;                    // taken off the target's health; negative heals
    float CriticalDamageMultiplier = 0.0f;  // the attacker's critical factor; only a head applies it
    float CoverPercent = 0.0f;              // share of Damage reaching the player behind cover, in percent
    float PowerDamage = 0.0f;               // strength of the screen's damage effect

    DamageContext() = default;
    DamageContext(float damage, float criticalDamageMultiplier, float coverPercent, float powerDamage)
        : Damage(damage),
          CriticalDamageMultiplier(criticalDamageMultiplier),
          CoverPercent(coverPercent),
          PowerDamage(powerDamage) {}

    // What a head hit would do; the sniper shot predicts kills with it.
    float GetResultDamage() const { return Damage * CriticalDamageMultiplier; }

    bool operator==(const DamageContext&) const = default;
};
