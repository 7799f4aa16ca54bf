#pragma once
// Drops an animator layer's weight to 0 when switched.
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/core/BaseMonobehaviour.h"

class AnimatorLayerWeight : public BaseMonobehaviour {
public:
    void Switch();

    engine::Ref<engine::Animator> animator;
    int layerIndex = 5;
    float targetWeight = 1.0f;     // carried; Switch always drops to 0
    float transitionSpeed = 0.1f;  // carried; the drop is immediate
};
