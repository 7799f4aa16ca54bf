#pragma once
// Links a HUD button to a level signal, in one of two modes:
//   touch mode (reload, medkit): each click of the standard button raises a plain signal;
//   press mode (grenade aim): true while the finger is down, false on release, and a double tap
//   latches true until ClickThreshold after the last tap, even once released. A per-frame check
//   raises the false that ends a latch or a single tap.
// Times are game time. A signal that is not linked is skipped.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

class ButtonTrigger : public BaseMonobehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr float ClickThreshold = 0.5f;  // seconds
    static constexpr int RequiredClicks = 2;

    ButtonTrigger();

    engine::Ref<engine::Button> _button;  // the standard button; the one on the same object when empty
    std::shared_ptr<ReactiveEvent<bool>> _onPress;  // press mode
    std::shared_ptr<ReactiveEvent<>> _reactEvent;  // touch mode
    bool _isTouchMode = false;
    float _lastClickTime = -1.0f;
    int _clickCount = 0;
    bool _fireHeldSimulated = false;  // the double-tap latch
    bool _isPressed = false;
    std::shared_ptr<engine::CompositeDisposable> _disposables;

    // Touch mode: a click raises the signal.
    void SetLink(std::shared_ptr<ReactiveEvent<>> reactEvent);
    // Press mode; leaves touch mode (and says so) when it was in it.
    virtual void SetLink(std::shared_ptr<ReactiveEvent<bool>> onPress);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDestroy() override;

protected:
    float GameTime() const;
    engine::Button* StandardButton();
    void Raise(bool value);

private:
    void OnTouch();
    void CheckTimeout();

    std::vector<engine::DisposablePtr> _clickListeners;
};
