#pragma once
// The button every window, plate and HUD control uses. It sits beside a standard button (or stands
// in for one with its own click event) and adds the feel: a press scale while the finger is down,
// the click sound, a colour highlight of the last pressed button, double-click detection, fades in
// and out, attention animations and particles when a reward item lands on it.
//
// The pointer reaches it through the event system: down, up, enter and exit. A click counts on the
// release over the button when no drag began and every canvas group above lets it interact.
// Tweens and timers are tied to the button's object and end with it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rx/SubscriberList.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BaseMonobehaviour.h"

class SoundManager;

class BasicButton : public BaseMonobehaviour,
                    public engine::IPointerClickHandler,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerExitHandler,
                    public engine::IPointerEnterHandler {
public:
    static constexpr float DOUBLE_CLICK_DELAY = 2.0f;  // seconds of real time
    static constexpr float animDropParticleTime = 1.0f;

    // Set by the builder.
    engine::Ref<engine::Button> button;  // taken from the same object at creation when empty
    engine::Ref<engine::ParticleSystem> effect;  // shown with the button
    engine::Ref<engine::Transform> ItemDropLocalPos;  // where reward items fly to
    engine::Ref<engine::ParticleSystem> dropParticleSystem;  // played when an item arrives
    std::vector<engine::Ref<engine::Image>> imageForChangeColors;  // recoloured on highlight
    engine::Color selectedColor = engine::Color::white;
    engine::Ref<SoundManager> _soundManager;  // not read: the click sound goes through the running one
    bool NeedAlphaOnDisabled = false;  // not read
    bool NeedAnimateOnClick = true;
    bool NeedAnimateOnUnPress = true;
    float scaleX = 0.95f;  // the pressed scale
    float scaleY = 0.95f;

    engine::Ref<engine::RectTransform> rectTransform;
    // The click when there is no standard button.
    engine::Delegate<> _onClick;
    engine::Ref<engine::CanvasGroup> group;  // for the fades
    std::function<void()> OnDownCallback;
    std::function<void()> OnDoubleClickButton;
    std::function<void()> OnDoubleDownCallback;
    std::function<void()> OnUpCallback;  // stored, never called
    engine::DisposablePtr doubleClickTween;  // the open double-click window
    engine::DisposablePtr DoubleClickSubscription;
    bool Locked = false;
    bool touchable = true;
    // The rectangle's scale at creation. A rectangle has no depth, so the z the animations keep is
    // not stored.
    engine::Vector2 baseScale{1.0f, 1.0f};
    std::function<void()> resetAction;  // finishes the last fade at once
    std::shared_ptr<engine::Tween> appearTween;
    std::shared_ptr<engine::Tween> selectTween;
    std::shared_ptr<engine::Sequence> pressTween;
    bool isVisible = true;
    std::function<void()> _soundClickCallback;
    bool _wasPointerDown = false;
    bool _wasPointerExit = false;
    engine::DisposablePtr stopTimer;  // stops the drop particles
    engine::DisposablePtr adUpdate;  // only ever disposed here

    // The components.
    engine::Button* Button() const { return button.get(); }
    engine::RectTransform* RectTransform();
    engine::CanvasGroup* CanvasGroup() const { return group.get(); }
    engine::ParticleSystem* Effect() const { return effect.get(); }

    // The standard button's click, or _onClick when there is none.
    engine::Delegate<>& onClick();

    // Touchable also sets the standard button's interactable state.
    bool Touchable() const { return touchable; }
    void Touchable(bool value);
    // Not locked. Setting it (when it changes the lock) locks or unlocks and makes the button
    // touchable or not to match. Not Component::SetEnabled: the component stays enabled.
    bool Enabled() const { return !Locked; }
    void Enabled(bool value);
    // When the lock changes: a locked button stays touchable only when asked.
    void SetLock(bool val, bool touchable);

    bool IsVisible() const { return isVisible; }
    // Fades in or out over 0.25 s.
    void SetVisible(bool value);
    void ShowEffect();
    // Hides the effect, or shows and plays it.
    void SetEffect(bool appear);
    // Fades the canvas group in or out with an in-sine ease; a button that disappears is switched
    // off when the fade ends. A new fade first finishes the previous one at once.
    void AppearDisappear(bool appear, bool needEffect, float duration);

    // Replaces every click listener with this one.
    void SetOnClick(std::function<void()> action);
    void SetOnDownCallback(std::function<void()> action) { OnDownCallback = std::move(action); }
    void SetOnUpCallback(std::function<void()> action) { OnUpCallback = std::move(action); }
    void RemoveOnDownCallback() { OnDownCallback = nullptr; }
    // A second click within DOUBLE_CLICK_DELAY of real time calls `callback`, then
    // OnDoubleClickButton; a first click only plays the sound. Replaces every click listener.
    void SetOnDoubleClick(std::function<void()> callback, const std::string& text);
    // While a double-click window is open a press calls `callback`; the click closes the window.
    void SetOnDoubleDownCallback(std::function<void()> callback);
    // Closes the double-click window.
    void ResetDoubleClick();

    // Attention animations; each stops the one running.
    virtual void OnSelectAnimation();
    virtual void StartBlinkAnimation(float duration);
    virtual void StartGrowAnimation();
    void StopAnim();
    void SetBaseScale();

    // Replaces the click sound.
    void SetSound(std::function<void()> action) { _soundClickCallback = std::move(action); }
    // The replacement sound, or the sound manager's button sound (nothing without one).
    void PlaySoundClick();

    // Highlights this button's images and takes the highlight from the previous button.
    void HighlightButton();
    void ResetButtonColor();
    static void ResetAllHighlights();
    // The highlighted button, none once it is destroyed.
    static BasicButton* CurrentlySelected() { return _currentlySelectedButton.get(); }

    // A reward item arrived: particles for animDropParticleTime and a bounce.
    void OnItemDropArrival();
    // Where reward items fly to: ItemDropLocalPos, or the button. An interface element answers its
    // pivot in screen pixels (z 0), the space the flying items are placed in.
    engine::Vector3 GetPositionGlobal() const;
    void StopRewardAdButton();
    void ChangeColor() {}
    virtual void RebuildLayout() {}

    void OnPointerClick(engine::PointerEventData&) override {}
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual void OnAwake() {}
    virtual void OnPressAnimationStart();
    virtual void OnPressAnimationFinished();

private:
    static inline engine::Ref<BasicButton> _currentlySelectedButton;

    bool Alive() const;
    void SetScale(engine::Vector2 scale);
    std::shared_ptr<engine::Tween> ScaleTo(engine::Vector2 end, float duration);
    void OpenDoubleClickWindow();
    void SubscribeClicks(std::function<void()> onClickWithWindow, std::function<void()> onClickWithoutWindow);
    void DropParticlesOff();
};
