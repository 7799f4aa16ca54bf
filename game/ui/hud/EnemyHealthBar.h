#pragma once
// Marks the object that carries a target's health bar; it has no behaviour of its own.
#include "game/core/BaseMonobehaviour.h"

class EnemyHealthBar : public BaseMonobehaviour {};
