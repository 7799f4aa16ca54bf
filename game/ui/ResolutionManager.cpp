/*
 * Sets the reference resolution of the canvas on the same object once, in Awake, from the platform
 * flag and the screen's proportions; an object without a canvas is left alone.
 */
#include "game/ui/ResolutionManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"

engine::Vector2 ResolutionManager::ReferenceFor(const engine::Device& device, const engine::Screen& screen) {
    // The comparison is strict, so a square mobile screen gets the landscape reference.
    if (device.isMobilePlatform && screen.width() < screen.height()) return engine::Canvas::kPortraitReference;
    return engine::Canvas::kLandscapeReference;
}

void ResolutionManager::Awake() {
    BaseMonobehaviour::Awake();
    _scaler = GetComponent<engine::Canvas>();
    if (auto* canvas = _scaler.get())
        canvas->referenceResolution = ReferenceFor(gameObject().engine().device(), gameObject().engine().screen());
}
