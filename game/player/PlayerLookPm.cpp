/*
 * Adds up the first finger's vertical drag, once per physics step, into one clamped angle.
 */
#include "game/player/PlayerLookPm.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/math/Mathf.h"
#include "game/core/ReactiveExtensions.h"

namespace {

// A screen that reports no density counts as the reference screen (rather than dividing by zero).
float ScreenDpi() {
    const float dpi = engine::Engine::Current().screen().dpi();
    return dpi > 0.0f ? dpi : PlayerLookPm::kReferenceDpi;
}

}  // namespace

PlayerLookPm::PlayerLookPm(Ctx ctx) : _ctx(std::move(ctx)) {
    _rotationSpeedHorizontal = _rotationSpeedHorizontalMobile;
    _rotationSpeedVertical = _rotationSpeedVerticalMobile;
    // Registered with this object, so the callback never outlives it.
    AddDispose(ReactiveExtensions::StartFixedUpdate([this] { UpdateMovement(); }));
    // Overwrites whatever value the shared property held before.
    if (_ctx.sensitivityMultiplier) _ctx.sensitivityMultiplier->SetValue(1.0f);
}

void PlayerLookPm::UpdateMovement() {
    engine::Engine& engine = engine::Engine::Current();
    const engine::Input& input = engine.input();
    if (input.touchCount() < 1) return;
    // Scales pixels to the reference density, so the same finger travel turns equally on different
    // screens. A 20 pixel drag at 320 dpi counts as 10; with speed 10, sensitivity 1 and a 0.02 s
    // step it adds 2 degrees.
    const engine::Vector2 delta = input.GetTouch(0).deltaPosition / (ScreenDpi() / kReferenceDpi);
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    const float sensitivity = _ctx.sensitivityMultiplier ? _ctx.sensitivityMultiplier->Value() : 1.0f;
    _currentVerticalRotation += delta.y * _rotationSpeedVertical * sensitivity * engine.time().fixedDeltaTime();
    // The stored sum itself is clamped, so dragging back from a limit responds at once.
    _currentVerticalRotation = engine::Mathf::Clamp(_currentVerticalRotation, -90.0f, 90.0f);
}
