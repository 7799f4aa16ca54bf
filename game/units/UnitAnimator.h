#pragma once
// The animator controller of the unit views: every parameter the unit models and their steps write,
// and the "Shooting" layer whose weight a death sets to 0. Shared by all unit views.
#include <memory>

#include "engine/anim/AnimatorController.h"

std::shared_ptr<const engine::AnimatorController> UnitAnimatorController();
