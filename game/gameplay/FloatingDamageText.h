#pragma once

// A world-space damage number: shows a text at a point, rises, shrinks away and switches its object
// off (it is not destroyed, so a pool can take it again). Both tweens die with the object.

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"
#include "game/core/BaseMonobehaviour.h"

class FloatingDamageText : public BaseMonobehaviour {
public:
    void ExecuteAnimation(engine::Vector3 position, std::string text);

    engine::Ref<engine::Text> _text;    // set by the template builder
    float _yValue = 5.0f;               // how far it rises, world units
    float _durationMove = 0.5f;         // seconds of the rise
    float _durationScale = 0.25f;       // seconds of the shrink
    float _durationDelayScale = 0.25f;  // seconds between the rise and the shrink
};
