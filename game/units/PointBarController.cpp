#include "game/units/PointBarController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// The whole part of a value, toward zero, as decimal digits. Values no integer type holds keep the
// float's own spelling rather than overflowing a cast.
std::string WholePart(float value) {
    const double whole = std::trunc(static_cast<double>(value));
    if (std::isfinite(whole) && std::fabs(whole) < 9.0e15) return fmt::format("{}", static_cast<long long>(whole));
    return fmt::format("{:.0f}", whole);
}

}  // namespace

std::string PointBarView::FormatPoints(float value, float maxValue) {
    return WholePart(value) + "/" + WholePart(maxValue);
}

void PointBarView::SetValue(float value, float maxValue) {
    if (maxValue == 0.0f) return;
    if (engine::Image* image = _image.get()) image->SetFillAmount(value / maxValue);
    if (engine::Text* text = _text.get()) text->SetText(FormatPoints(value, maxValue));
}

void PointBarController::Init(std::shared_ptr<engine::ReactiveProperty<float>> health, float maxHealth) {
    Unsubscribe();
    _maxHealth = maxHealth;
    _health = std::move(health);
    if (!_health) return;
    // The property belongs to the unit model, which may outlive this bar.
    engine::Ref<PointBarController> self(this);
    _subscription = DisposeOnDestroy(_health->Subscribe([self](const float& value) {
        if (PointBarController* bar = self.get()) bar->UpdatePoint(value);
    }));
}

void PointBarController::UpdatePoint(float value) {
    _currentValue = value;
    if (PointBarView* view = _pointBarView.get()) view->SetValue(value, _maxHealth);
}

float PointBarController::Fill() const {
    if (_maxHealth <= 0.0f) return 1.0f;
    return std::clamp(_currentValue / _maxHealth, 0.0f, 1.0f);
}

void PointBarController::OnDestroy() {
    Unsubscribe();
    BaseMonobehaviour::OnDestroy();
}

void PointBarController::Unsubscribe() {
    if (auto d = std::move(_subscription)) d->Dispose();
    _subscription = nullptr;
}
