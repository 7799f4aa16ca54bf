#pragma once

// Base of the game's own scene components (windows, hit boxes, level and unit views, player parts).
//
// The destruction hook needs no field clearing: the engine frees a destroyed component at the end of
// the frame, and its members release what they hold then (containers emptied, shared references
// dropped). Subclasses that keep subscriptions still dispose them in their OnDestroy override, since
// dropping a handle does not unsubscribe.

#include "engine/core/Component.h"

class BaseMonobehaviour : public engine::Component {
public:
    ~BaseMonobehaviour() override = default;

    // Creation hook; nothing to do at this level.
    void Awake() override;
    // Destruction hook; overrides call it last.
    void OnDestroy() override;

protected:
    BaseMonobehaviour() = default;
};
