/*
 * Turns pointer events into clicks, press and select animations, sounds, a colour highlight and
 * double clicks. Listeners go through onClick(), which gives the delegate of the standard button
 * on the same object or, without one, the delegate that OnPointerUp fires itself. A pending double
 * click is just a timer handle: while doubleClickTween is set, the next click counts as the
 * second. The select, blink and grow animations share selectTween, so starting one ends the
 * others, while the press animation has its own tween. Tween and timer callbacks hold a Ref, since
 * the button may be gone when they run.
 */
#include "game/ui/controls/BasicButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ReactiveExtensions.h"
#include "game/sound/SoundManager.h"
#include "game/ui/controls/RXBasicButtonExtension.h"

using engine::Ref;
using engine::Vector2;

namespace {

// The handle is moved out before it is disposed, so code that runs during Dispose already finds
// the member empty and cannot dispose it a second time.
void Dispose(engine::DisposablePtr& handle) {
    if (auto h = std::move(handle)) h->Dispose();
    handle = nullptr;
}

void Kill(std::shared_ptr<engine::Tween>& tween) {
    if (auto t = std::move(tween)) t->Kill();
    tween = nullptr;
}

}  // namespace

// An object or component merely marked for destruction already counts as dead, so no new animation
// starts on something about to go.
bool BasicButton::Alive() const {
    return !IsDestroyed() && !IsMarkedForDestroy() && !gameObject().IsDestroyed() &&
           !gameObject().IsMarkedForDestroy();
}

engine::RectTransform* BasicButton::RectTransform() {
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    return rectTransform.get();
}

engine::Delegate<>& BasicButton::onClick() {
    // Looked up here too: a window may set its listeners before its button was first switched on.
    if (!button) button = GetComponent<engine::Button>();
    if (engine::Button* b = button.get()) return b->onClick;
    return _onClick;
}

void BasicButton::Awake() {
    BaseMonobehaviour::Awake();
    if (!button) button = GetComponent<engine::Button>();
    rectTransform = GetComponent<engine::RectTransform>();
    // This is the resting scale that the animations multiply, so it has to be read before any of
    // them has changed the rectangle.
    if (auto* rt = rectTransform.get()) baseScale = rt->scale();
    group = GetComponent<engine::CanvasGroup>();
    if (auto* e = effect.get()) e->gameObject().SetActive(false);
    if (auto* drop = dropParticleSystem.get()) {
        drop->gameObject().SetActive(false);
        drop->Stop();
    }
    // The highlight is an ordinary click listener: it is added after any listeners set before
    // Awake, and it goes when the delegate is cleared.
    onClick().Add([self = Ref<BasicButton>(this)] {
        if (BasicButton* b = self.get()) b->HighlightButton();
    });
    OnAwake();
}

void BasicButton::OnDisable() {
    if (auto* e = effect.get()) e->gameObject().SetActive(false);
}

void BasicButton::OnDestroy() {
    Kill(selectTween);
    Kill(appearTween);
    if (auto press = std::move(pressTween)) press->Kill();
    Dispose(doubleClickTween);
    Dispose(DoubleClickSubscription);
    Dispose(stopTimer);
    // The highlight slot is shared between buttons, so it is emptied only while it still points to
    // this one.
    if (_currentlySelectedButton.get() == this) _currentlySelectedButton.reset();
    BaseMonobehaviour::OnDestroy();
}

// --- state -------------------------------------------------------------------------------------

void BasicButton::Touchable(bool value) {
    touchable = value;
    if (!button) button = GetComponent<engine::Button>();
    if (engine::Button* b = button.get()) b->interactable = value;
}

void BasicButton::Enabled(bool value) {
    // Locked is the opposite of enabled, so equal to the negated value means no change. The early
    // return also keeps what Touchable last set: an unlocked button made untouchable stays so
    // after Enabled(true).
    if (Locked == !value) return;
    Locked = !value;
    Touchable(value);
}

// A locked button can still take presses: SetLock(true, true) sets Locked and leaves it touchable.
// Unlocking makes it touchable whatever the second argument says, and when the lock state does not
// change that argument is ignored.
void BasicButton::SetLock(bool val, bool touchable) {
    if (Locked == val) return;
    Locked = val;
    Touchable(!val || touchable);
}

void BasicButton::SetVisible(bool value) {
    isVisible = value;
    AppearDisappear(value, false, 0.25f);
}

void BasicButton::ShowEffect() {
    isVisible = true;
    AppearDisappear(true, false, 0.25f);
    SetEffect(true);
}

void BasicButton::SetEffect(bool appear) {
    engine::ParticleSystem* e = effect.get();
    if (!e) return;
    if (!appear) {
        e->gameObject().SetActive(false);
        return;
    }
    e->gameObject().SetActive(true);
    e->Play();
}

void BasicButton::AppearDisappear(bool appear, bool needEffect, float duration) {
    if (!Alive()) return;
    // An earlier change may still be fading, so its reset action first kills that fade and jumps
    // to its end state. The member is cleared explicitly because a moved-from std::function has no
    // guaranteed value.
    if (auto reset = std::move(resetAction)) reset();
    resetAction = nullptr;
    Kill(appearTween);

    Touchable(appear);
    gameObject().SetActive(appear);
    SetEffect(needEffect && appear);

    engine::CanvasGroup* g = group.get();
    // Without a canvas group there is nothing to fade, and the switch above is the whole change.
    if (!g) return;
    const float target = appear ? 1.0f : 0.0f;
    Ref<engine::GameObject> object(gameObject());
    appearTween = engine::DOFade(*g, target, duration)->SetEase(engine::Ease::InSine)->SetLink(object);
    if (!appear)
        appearTween->OnComplete([object] {
            if (auto* go = object.get()) go->SetActive(false);
        });
    resetAction = [self = Ref<BasicButton>(this), appear, target] {
        BasicButton* b = self.get();
        if (!b) return;
        Kill(b->appearTween);
        if (!appear) b->gameObject().SetActive(false);
        if (auto* g = b->group.get()) g->alpha = target;
    };
}

// --- clicks ------------------------------------------------------------------------------------

void BasicButton::SetOnClick(std::function<void()> action) {
    auto& clicks = onClick();
    // Clearing first makes the action the sole listener; an empty action is accepted and gives a
    // click that calls nothing.
    clicks.Clear();
    clicks.Add([action = std::move(action)] {
        if (action) action();
    });
}

void BasicButton::SubscribeClicks(std::function<void()> withWindow, std::function<void()> withoutWindow) {
    // There is one subscription at a time, so of SetOnDoubleClick and SetOnDoubleDownCallback the
    // later call replaces the click handling of the earlier.
    Dispose(DoubleClickSubscription);
    DoubleClickSubscription = RXBasicButtonExtension::OnClickAsObservable(*this).Subscribe(
        [self = Ref<BasicButton>(this), withWindow = std::move(withWindow), withoutWindow = std::move(withoutWindow)] {
            BasicButton* b = self.get();
            if (!b) return;
            if (b->doubleClickTween) withWindow();
            else withoutWindow();
        });
}

// The first click finds no timer, so it plays the sound and opens the window. A second click
// before DOUBLE_CLICK_DELAY has passed finds the timer, closes the window and runs the callback,
// so a third click counts as a first again. If the timer runs out, the next click is a first one
// too.
void BasicButton::SetOnDoubleClick(std::function<void()> callback, const std::string& /*text*/) {
    onClick().Clear();
    const Ref<BasicButton> self(this);
    SubscribeClicks(
        [self, callback = std::move(callback)] {
            BasicButton* b = self.get();
            b->ResetDoubleClick();
            if (callback) callback();
            // The callback may have destroyed the button, so the reference is tested again before
            // the button's own hook is read.
            if (b && self && b->OnDoubleClickButton) b->OnDoubleClickButton();
        },
        [self] {
            BasicButton* b = self.get();
            b->PlaySoundClick();
            // The sound callback is outside code as well, hence the second test of the reference
            // before the timer starts.
            if (self) b->OpenDoubleClickWindow();
        });
}

void BasicButton::SetOnDoubleDownCallback(std::function<void()> callback) {
    OnDoubleDownCallback = std::move(callback);
    const Ref<BasicButton> self(this);
    SubscribeClicks([self] { self.get()->ResetDoubleClick(); }, [self] { self.get()->PlaySoundClick(); });
}

void BasicButton::OpenDoubleClickWindow() {
    // The old timer goes first, otherwise its expiry would close the new window early.
    Dispose(doubleClickTween);
    // Real time, so a paused game (time scale 0) still closes the window.
    doubleClickTween = gameObject().engine().scheduler().Timer(DOUBLE_CLICK_DELAY, engine::Clock::Unscaled).Subscribe(
        [self = Ref<BasicButton>(this)] {
            if (BasicButton* b = self.get()) b->ResetDoubleClick();
        });
}

void BasicButton::ResetDoubleClick() { Dispose(doubleClickTween); }

void BasicButton::PlaySoundClick() {
    // A custom sound replaces the standard one rather than adding to it; without a sound manager
    // the click is silent.
    if (_soundClickCallback) {
        _soundClickCallback();
        return;
    }
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySimpleButton();
}

void BasicButton::StopRewardAdButton() {
    Dispose(adUpdate);
    onClick().Clear();
}

// --- pointer -----------------------------------------------------------------------------------

void BasicButton::OnPointerDown(engine::PointerEventData&) {
    if (!touchable) return;
    // The two flags describe the press in progress: one says it began on this button, the other
    // that the held pointer is now outside it.
    _wasPointerDown = true;
    _wasPointerExit = false;
    if (OnDownCallback) OnDownCallback();
    if (doubleClickTween && OnDoubleDownCallback) OnDoubleDownCallback();
    if (NeedAnimateOnClick) OnPressAnimationStart();
}

void BasicButton::OnPointerExit(engine::PointerEventData&) {
    // Only a press that began here reacts to leaving and coming back, so a pointer merely passing
    // over the button does not animate it.
    if (!_wasPointerDown) return;
    _wasPointerExit = true;
    if (NeedAnimateOnClick) OnPressAnimationFinished();
}

void BasicButton::OnPointerEnter(engine::PointerEventData&) {
    if (!_wasPointerDown) return;
    _wasPointerExit = false;
    if (NeedAnimateOnClick) OnPressAnimationStart();
}

void BasicButton::OnPointerUp(engine::PointerEventData& eventData) {
    _wasPointerDown = false;
    // A release outside cancels the press: the scale goes back, with no click and no sound.
    if (_wasPointerExit) {
        _wasPointerExit = false;
        if (NeedAnimateOnClick) OnPressAnimationFinished();
        return;
    }
    if (!engine::CanvasGroup::AllowsInteraction(gameObject())) return;
    // A release that ends a drag is no click, nor is one on a button that became untouchable
    // during the press; both only undo the press animation.
    if (touchable && !eventData.dragging) {
        if (NeedAnimateOnClick) {
            if (NeedAnimateOnUnPress) OnSelectAnimation();
            else OnPressAnimationFinished();
        }
        // With a standard button its own click follows this release.
        if (!button) _onClick.InvokeGuarded("BasicButton.onClick");
        PlaySoundClick();
        return;
    }
    if (NeedAnimateOnClick) OnPressAnimationFinished();
}

// --- animations --------------------------------------------------------------------------------

void BasicButton::SetScale(Vector2 scale) {
    if (engine::RectTransform* rt = RectTransform()) rt->SetScale(scale);
}

// The rectangle is dereferenced unchecked, so callers test RectTransform() first. The tween keeps
// a plain reference to it and must not outlive it, which is why each caller links its sequence to
// the object.
std::shared_ptr<engine::Tween> BasicButton::ScaleTo(Vector2 end, float duration) {
    engine::RectTransform& rt = *RectTransform();
    return engine::To<Vector2>([&rt] { return rt.scale(); }, [&rt](const Vector2& s) { rt.SetScale(s); }, end,
                               duration)
        ->SetTarget(rt);
}

void BasicButton::OnPressAnimationStart() {
    if (!Alive() || !RectTransform()) return;
    // The press tween is built without auto-kill so that it outlasts its 0.05 s: a new press
    // replays it, and OnPressAnimationFinished can rewind it to the scale it started from.
    if (pressTween && pressTween->IsActive()) {
        pressTween->Restart();
        return;
    }
    pressTween = engine::CreateSequence()
                     ->Append(ScaleTo({baseScale.x * scaleX, baseScale.y * scaleY}, 0.05f))
                     ->SetLink(gameObject())
                     ->SetAutoKill(false);
}

void BasicButton::OnPressAnimationFinished() {
    if (pressTween && pressTween->IsActive()) pressTween->Rewind();
}

// A pop of 0.2 s in all, half growing to 1.025 times the resting scale and half returning. It ends
// a running blink or grow, which is not resumed; the last step goes to baseScale whatever scale
// that animation had left.
void BasicButton::OnSelectAnimation() {
    if (!Alive() || !RectTransform()) return;
    Kill(selectTween);
    const Ref<BasicButton> self(this);
    selectTween = engine::CreateSequence()
                      ->Append(ScaleTo(baseScale * 1.025f, 0.1f))
                      ->Append(ScaleTo(baseScale, 0.1f))
                      ->SetLink(gameObject())
                      ->OnComplete([self] {
                          if (BasicButton* b = self.get()) b->selectTween = nullptr;
                      });
}

void BasicButton::StartBlinkAnimation(float duration) {
    if (!Alive() || !RectTransform()) return;
    Kill(selectTween);
    // The cycle has four equal steps, so a duration of 2 s gives 0.5 s each: narrower and slightly
    // taller, back to rest, wider and flatter, back to rest. It then repeats until selectTween is
    // killed.
    const float d = duration * 0.25f;
    const Vector2 base = baseScale;
    selectTween = engine::CreateSequence()
                      ->Append(ScaleTo({0.95f * base.x, 1.01f * base.y}, d))
                      ->Append(ScaleTo(base, d))
                      ->Append(ScaleTo({1.05f * base.x, 0.9f * base.y}, d))
                      ->Append(ScaleTo(base, d))
                      ->SetLoops(-1)
                      ->SetLink(gameObject())
                      ->SetAutoKill(false);
}

void BasicButton::StartGrowAnimation() {
    if (!Alive() || !RectTransform()) return;
    Kill(selectTween);
    // One cycle takes 1 s, half growing by 5% and half returning, and repeats until StopAnim or
    // another animation on selectTween ends it.
    selectTween = engine::CreateSequence()
                      ->Append(ScaleTo(baseScale * 1.05f, 0.5f))
                      ->Append(ScaleTo(baseScale, 0.5f))
                      ->SetLoops(-1)
                      ->SetLink(gameObject());
}

// The scale stays wherever the animation had brought it; SetBaseScale puts it back to rest.
void BasicButton::StopAnim() { Kill(selectTween); }

void BasicButton::SetBaseScale() { SetScale(baseScale); }

// --- highlight ---------------------------------------------------------------------------------

void BasicButton::HighlightButton() {
    // A button with no images to tint leaves the highlight on the button that has it.
    if (imageForChangeColors.empty()) return;
    BasicButton* previous = _currentlySelectedButton.get();
    // The previous button loses its tint before this one takes the slot; clicking the highlighted
    // button again just reapplies its colour.
    if (previous && previous != this) previous->ResetButtonColor();
    _currentlySelectedButton = this;
    for (const auto& image : imageForChangeColors)
        if (engine::Image* i = image.get()) i->color = selectedColor;
}

// The images become opaque white, whatever colour they had before the highlight.
void BasicButton::ResetButtonColor() {
    for (const auto& image : imageForChangeColors)
        if (engine::Image* i = image.get()) i->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void BasicButton::ResetAllHighlights() {
    if (BasicButton* current = _currentlySelectedButton.get()) current->ResetButtonColor();
    _currentlySelectedButton.reset();
}

// --- reward arrival ----------------------------------------------------------------------------

void BasicButton::DropParticlesOff() {
    if (engine::ParticleSystem* drop = dropParticleSystem.get()) {
        drop->gameObject().SetActive(false);
        drop->Stop();
    }
}

void BasicButton::OnItemDropArrival() {
    if (engine::ParticleSystem* drop = dropParticleSystem.get()) {
        // A burst still running is left to play on, and a further arrival only moves its end: with
        // arrivals at 0 and 0.5 s, it stops animDropParticleTime after the second.
        if (!drop->gameObject().activeSelf()) {
            drop->gameObject().SetActive(true);
            drop->Clear();
            drop->Play();
        }
        Dispose(stopTimer);
        stopTimer = ReactiveExtensions::DelayedCall(animDropParticleTime, [self = Ref<BasicButton>(this)] {
            if (BasicButton* b = self.get()) b->DropParticlesOff();
        });
    }
    OnSelectAnimation();
}

engine::Vector3 BasicButton::GetPositionGlobal() const {
    // ItemDropLocalPos, when set, gives the position in place of the button's own object. A
    // rectangle yields its x and y with z at 0, and an object without one its full transform
    // position.
    const engine::GameObject* target = ItemDropLocalPos ? &ItemDropLocalPos->gameObject() : &gameObject();
    if (const auto* rt = target->GetComponent<engine::RectTransform>()) {
        const Vector2 p = rt->position();
        return {p.x, p.y, 0.0f};
    }
    return target->transform().position();
}
