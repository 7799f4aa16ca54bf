#pragma once

// The grenade in the player's hand. For now only its place on the template, so the player
// controller can refer to it; aiming and throwing come later.

#include "game/core/BaseMonobehaviour.h"

class GrenadeSkill : public BaseMonobehaviour {
public:
    static constexpr const char* GRENADE_KEY = "Grenade";
};
