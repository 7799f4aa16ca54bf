#pragma once
// The base of every modal window. Its panel slides up from below the screen when shown and back down
// when hidden, on unscaled time so that windows move while the game is paused, and it tells the
// window manager when a show and when a hide has finished.
//
// Life of a window: hidden (inactive, panel below its place) -> showing (active, sliding in) ->
// shown (OnShow raised) -> hiding (HideStarted, sliding out) -> hidden (OnHidden raised while the
// object is still active, then deactivated). A second Show while shown or showing answers 0 and
// changes nothing; a Hide while hidden does nothing, and so does one while a hide is under way,
// so one hide gives one OnHidden.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/SubscriberList.h"
#include "engine/tasks/Task.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/GUIManagerEvents.h"

namespace engine {
class RectTransform;
class Tween;
namespace di {
class Container;
}
}  // namespace engine

class BasicButton;

class BaseWindow : public BaseMonobehaviour {
public:
    BaseWindow() = default;
    ~BaseWindow() override = default;

    // Raised when a hide has finished, with the window.
    engine::Delegate<BaseWindow&> OnHidden;
    // Raised when the close button starts a hide.
    engine::Delegate<> OnHideBuyCloseButton;
    // Raised when a hide starts, with the window.
    engine::Delegate<BaseWindow&> OnHideStart;
    // Raised when a show has finished, with the window.
    engine::Delegate<BaseWindow&> OnShow;

    // Set by the builder before the window first runs.
    bool _showBackGround = false;
    engine::Ref<engine::RectTransform> _mainView;  // the panel that slides
    engine::Ref<BasicButton> _closeButton;         // optional
    bool _hideInGameUIWhenOpen = false;
    float _showTime = 0.3f;  // seconds of the slide; 0 or less: no slide

    // The panel's anchored position when shown and when hidden (z is 0).
    engine::Vector3 shownPos{};
    engine::Vector3 hiddenPos{};
    // The real-time wait of a hide, in seconds; made at the start step.
    float waitForSecondsRealtime = 0.0f;
    bool resumeGame = true;

    // Supplied by the window manager's injection.
    GUIManagerEvents _events;

    bool ShowBackGround() const { return _showBackGround; }
    bool HideStarted() const { return _hideStarted; }
    bool IsShown() const { return _shown; }
    const engine::Ref<BasicButton>& CloseBtn() const { return _closeButton; }

    void Awake() override;
    void OnDestroy() override;
    // The start step: remembers the panel's places, puts it below the screen, wires the close button
    // and deactivates the window.
    void Start() override;

    virtual void Hide();
    // Answers the slide time in seconds: 0 when already shown or when there is no slide.
    virtual float Show();
    virtual void UpdateAfterHide();
    virtual void Prepare() {}
    virtual void UpdateAfterShow() {}
    virtual void PrepareHide();
    virtual void ResetWindow() {}
    // Right after the window manager injects the window.
    virtual void InjectInnerEntities(engine::di::Container& container);
    // Field injection: the shared events.
    virtual void Inject(engine::di::Container& container);

    // Hides at once, without a slide.
    void HideInstant();
    void AddDispose(engine::DisposablePtr disposable);

    // Tests and the builder read them.
    const std::vector<engine::DisposablePtr>& disposables() const { return _disposables; }
    bool HideRunning() const { return _hideRunning; }

protected:
    // The slide under way, if any.
    std::shared_ptr<engine::Tween> _slide;

private:
    static engine::Task<> DoHide(engine::Ref<BaseWindow> self, engine::CancellationToken token);
    // The panel's places, taken once: at the start step, or at a Show that comes before it.
    void CapturePositions();
    void PlacePanel(const engine::Vector3& at);
    void StopSlide();
    void WireCloseButton();
    void OnCloseButtonClick();
    void SetCloseButtonInteractable(bool value);

    bool _hideStarted = false;
    bool _hideRunning = false;  // the hide routine is under way
    bool _shown = false;
    bool _positionsCaptured = false;
    std::vector<engine::DisposablePtr> _disposables;
    engine::DisposablePtr _closeClick;
};
