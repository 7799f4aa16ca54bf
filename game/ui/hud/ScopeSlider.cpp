/*
 * Keeps the slider, the shared zoom level and the label in step. A drag, a wheel notch or
 * SetZoomSlider changes the slider, whose change event runs ChangeValue, and that writes the zoom
 * level and the label. The wheel listener lives from Start to OnDestroy, while the slider and
 * bullet listeners belong to one Init and are replaced by the next. Until Init supplies a zoom
 * level, the wheel does nothing.
 */
#include "game/ui/hud/ScopeSlider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/shooter/PlayerInputActions.h"
#include "game/shooter/SniperBullet.h"

void ScopeSlider::Start() {
    BaseMonobehaviour::Start();
    _inputActions = std::make_shared<PlayerInputActions>();
    _inputActions->Enable();
    _scrollListener = _inputActions->Player().Scroll().performed.Add(
        [this](const engine::CallbackContext& context) { OnScrollPerformed(context); });
}

void ScopeSlider::OnDestroy() {
    if (auto listener = std::move(_scrollListener)) listener->Dispose();
    if (auto actions = std::move(_inputActions)) {
        actions->Disable();
        actions->Dispose();
    }
    if (_initDisposables) _initDisposables->Dispose();
    BaseMonobehaviour::OnDestroy();
}

void ScopeSlider::Init(std::shared_ptr<engine::ReactiveProperty<float>> zoomLevel, BulletSignal onBulletFired,
                       BulletSignal onBulletDestroyed) {
    // The widget outlives sniper levels: listeners of an earlier level's signals go first.
    if (_initDisposables) _initDisposables->Dispose();
    _initDisposables = DisposeOnDestroy(std::make_shared<engine::CompositeDisposable>());
    _zoomLevel = std::move(zoomLevel);
    _onBulletFired = std::move(onBulletFired);
    _onBulletDestroyed = std::move(onBulletDestroyed);

    engine::Slider* slider = _slider.get();
    if (slider) _initDisposables->Add(slider->onValueChanged.Add([this](float v) { ChangeValue(v); }));
    // Set directly as well as through the slider, so the level starts at 0 even when there is no
    // slider.
    if (_zoomLevel) _zoomLevel->SetValue(0.0f);
    if (slider) slider->SetValue(0.0f);
    if (_onBulletFired)
        _initDisposables->Add(_onBulletFired->SubscribeWithSkip(
            [this](const engine::Ref<SniperBullet>& bullet) { OffZoomSlider(bullet); }));
    if (_onBulletDestroyed)
        _initDisposables->Add(_onBulletDestroyed->SubscribeWithSkip(
            [this](const engine::Ref<SniperBullet>& bullet) { OnnZoomSlider(bullet); }));
}

void ScopeSlider::OnScrollPerformed(const engine::CallbackContext& context) {
    // A reading of 120 is one notch. With a step of 0.05 it moves a level of 0.5 to 0.55, and -240
    // moves it to 0.4.
    const float y = context.ReadValue<engine::Vector2>().y / kScrollPerNotch;
    if (y == 0.0f || !_inputIsActive || !_zoomLevel) return;
    engine::Slider* slider = _slider.get();
    if (!slider) return;
    // Only the slider is set here; its listener passes the value on to the zoom level.
    slider->SetValue(std::clamp(_zoomLevel->Value() + y * _zoomStep, 0.0f, 1.0f));
    UpdateZoomTmp();
}

void ScopeSlider::ChangeValue(float value) {
    if (_zoomLevel) _zoomLevel->SetValue(value);
    UpdateZoomTmp();
}

std::string ScopeSlider::ZoomText(float sliderValue) const {
    const float t = std::clamp(sliderValue, 0.0f, 1.0f);
    // With limits 2 and 8, a position of 0.5 gives 5, shown as "5x". A position of 0.75 gives 6.5,
    // which rounds to the even 6.
    const float zoom = static_cast<float>(_minZoomValue) + static_cast<float>(_maxZoomValue - _minZoomValue) * t;
    return fmt::format("{0}x", static_cast<long long>(std::nearbyint(zoom)));
}

void ScopeSlider::UpdateZoomTmp() {
    engine::Text* label = _zoomTmp.get();
    const engine::Slider* slider = _slider.get();
    if (label && slider) label->SetText(ZoomText(slider->value()));
}

void ScopeSlider::OffZoomSlider(const engine::Ref<SniperBullet>&) {
    if (engine::Slider* slider = _slider.get()) slider->interactable = false;
    // A non-interactable slider stops touches only. The wheel sets the value from code, so it
    // needs this flag of its own.
    _inputIsActive = false;
}

void ScopeSlider::OnnZoomSlider(const engine::Ref<SniperBullet>&) {
    if (engine::Slider* slider = _slider.get()) slider->interactable = true;
    _inputIsActive = true;
}

float ScopeSlider::GetZoomSlider() const {
    const engine::Slider* slider = _slider.get();
    return slider ? slider->value() : 0.0f;
}

void ScopeSlider::SetZoomSlider(float value) {
    if (engine::Slider* slider = _slider.get()) slider->SetValue(value);
}
