/*
 * Keeps one lazily built gradient in a static pointer, which is set only once the colour keys are
 * in place.
 */
#include "game/utils/TextUtils.h"

std::shared_ptr<engine::Gradient> TextUtils::GoldenGradient() {
    if (!_goldenGradient) {
        auto gradient = std::make_shared<engine::Gradient>();
        const engine::Color gold(0.93f, 1.0f, 0.0f, 1.0f);
        gradient->SetColorKeys({{gold, 0.4f}, {engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 0.55f}, {gold, 0.7f}});
        _goldenGradient = std::move(gradient);
    }
    return _goldenGradient;
}
