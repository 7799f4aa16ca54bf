#pragma once

// Touch look: the first finger's vertical drag turns a vertical look angle, clamped to +-90 degrees.
// No level creates it and nothing reads the angle; it is kept for a touch camera.

#include <memory>

#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseDisposable.h"

class PlayerLookPm : public BaseDisposable {
public:
    struct Ctx {
        std::shared_ptr<engine::ReactiveProperty<float>> sensitivityMultiplier;
    };

    static constexpr float _rotationSpeedHorizontalMobile = 10.0f;
    static constexpr float _rotationSpeedVerticalMobile = 10.0f;
    static constexpr float _rotationSpeedHorizontalEditor = 100.0f;
    static constexpr float _rotationSpeedVerticalEditor = 50.0f;
    // Touch movement is read in units of a 160 dpi screen.
    static constexpr float kReferenceDpi = 160.0f;

    // Needs a running engine: starts the per-physics-step look and sets the sensitivity to 1.
    explicit PlayerLookPm(Ctx ctx);

    void UpdateMovement();

    float currentVerticalRotation() const { return _currentVerticalRotation; }

private:
    Ctx _ctx;
    float _rotationSpeedHorizontal = 0.0f;
    float _rotationSpeedVertical = 0.0f;
    float _currentVerticalRotation = 0.0f;
};
