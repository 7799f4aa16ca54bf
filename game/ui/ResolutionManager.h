#pragma once
// Picks the reference resolution its canvas lays out on: 1080x1920 on a phone held upright,
// 1920x1080 on a phone held sideways and on every desktop.
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/core/BaseMonobehaviour.h"

namespace engine {
class Canvas;
struct Device;
class Screen;
}  // namespace engine

class ResolutionManager : public BaseMonobehaviour {
public:
    // The canvas of its own object.
    engine::Ref<engine::Canvas> _scaler;

    void Awake() override;

    // The reference for a machine and its screen.
    static engine::Vector2 ReferenceFor(const engine::Device& device, const engine::Screen& screen);
};
