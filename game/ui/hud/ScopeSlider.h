#pragma once
// The sniper's zoom slider: 0 is no zoom, 1 the strongest. The mouse wheel moves it by _zoomStep per
// notch, the label reads the magnification ("4x"), and a bullet in flight locks it.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine
class PlayerInputActions;
class SniperBullet;

class ScopeSlider : public BaseMonobehaviour {
public:
    using BulletSignal = std::shared_ptr<ReactiveEvent<engine::Ref<SniperBullet>>>;

    // One wheel notch reports this much scroll.
    static constexpr float kScrollPerNotch = 120.0f;

    engine::Ref<engine::Slider> _slider;  // 0..1
    float _zoomStep = 0.05f;
    int _minZoomValue = 0;
    int _maxZoomValue = 0;
    engine::Ref<engine::Text> _zoomTmp;

    // The slider drives the shared zoom level; both start at 0. A later fired bullet locks the
    // slider and the wheel, a later destroyed one frees them. A later Init replaces the earlier one's
    // listeners.
    void Init(std::shared_ptr<engine::ReactiveProperty<float>> zoomLevel, BulletSignal onBulletFired,
              BulletSignal onBulletDestroyed);
    void ChangeValue(float value);
    void OnScrollPerformed(const engine::CallbackContext& context);
    void UpdateZoomTmp();
    void OffZoomSlider(const engine::Ref<SniperBullet>& bullet);
    void OnnZoomSlider(const engine::Ref<SniperBullet>& bullet);
    float GetZoomSlider() const;
    // Sets the slider as a player would, so the zoom level follows.
    void SetZoomSlider(float value);

    // The label for a slider value: the nearest whole magnification, halves to even, then "x".
    std::string ZoomText(float sliderValue) const;
    bool inputIsActive() const { return _inputIsActive; }

    // Creates and enables its own input map and listens to the wheel.
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::ReactiveProperty<float>> _zoomLevel;
    BulletSignal _onBulletFired;
    BulletSignal _onBulletDestroyed;
    bool _inputIsActive = true;
    std::shared_ptr<PlayerInputActions> _inputActions;
    engine::DisposablePtr _scrollListener;
    std::shared_ptr<engine::CompositeDisposable> _initDisposables;
};
