#pragma once

// The point the player's aiming rig and the model's look turn toward. For now only its place on
// the template: the HUD's aim logic that moves it under the crosshair comes later.

#include "game/core/BaseMonobehaviour.h"

class AimTargetForAnimation : public BaseMonobehaviour {};
