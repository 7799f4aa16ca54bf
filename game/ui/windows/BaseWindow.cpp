/*
 * Moves a modal window between hidden and shown by sliding one panel between two remembered
 * anchored positions. A show ends in its tween's completion callback; a hide ends in a coroutine
 * that waits out the slide time. _shown turns true as a show begins but false only as a hide ends,
 * so it covers both slides. Subclasses hook in through the virtual steps, listeners through the
 * delegates.
 */
#include "game/ui/windows/BaseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/controls/BasicButton.h"

using engine::Vector2;
using engine::Vector3;

void BaseWindow::Awake() { BaseMonobehaviour::Awake(); }

void BaseWindow::OnDestroy() {
    // Last first; a handle set to none is skipped.
    for (auto it = _disposables.rbegin(); it != _disposables.rend(); ++it)
        if (*it) (*it)->Dispose();
    _disposables.clear();
    if (_closeClick) _closeClick->Dispose();
    _closeClick.reset();
    BaseMonobehaviour::OnDestroy();
}

// The hidden place is one panel height below the shown one: a panel 780 high resting at y 0 hides
// at y -780. The places are taken once, because a later reading could find the panel already moved
// and shift both of them.
void BaseWindow::CapturePositions() {
    if (_positionsCaptured) return;
    _positionsCaptured = true;
    if (auto* panel = _mainView.get()) {
        const Vector2 at = panel->anchoredPosition();
        shownPos = Vector3(at.x, at.y, 0.0f);
        hiddenPos = Vector3(at.x, at.y - panel->rect().height, 0.0f);
    }
    waitForSecondsRealtime = _showTime;
}

void BaseWindow::Start() {
    const bool showFirst = _shown;  // a Show before the start step keeps the window up
    CapturePositions();
    if (!showFirst) PlacePanel(hiddenPos);
    WireCloseButton();
    if (!showFirst) gameObject().SetActive(false);
}

void BaseWindow::PlacePanel(const Vector3& at) {
    if (auto* panel = _mainView.get()) panel->SetAnchoredPosition(Vector2(at.x, at.y));
}

void BaseWindow::StopSlide() {
    if (_slide) _slide->Kill();
    _slide.reset();
}

float BaseWindow::Show() {
    if (_shown) return 0.0f;
    CapturePositions();
    SetCloseButtonInteractable(true);
    gameObject().SetActive(true);
    // Set before the slide, so that a second Show during it answers 0 and a Hide during it is
    // accepted.
    _shown = true;
    Prepare();

    if (_showTime <= 0.0f) {
        PlacePanel(shownPos);
        OnShow.Invoke(*this);
        UpdateAfterShow();
        return 0.0f;
    }

    StopSlide();
    if (auto* panel = _mainView.get()) {
        engine::Ref<BaseWindow> self(this);
        _slide = engine::DOAnchorPos(*panel, Vector2(shownPos.x, shownPos.y), _showTime)
                     ->SetUpdate(true)
                     ->SetLink(gameObject())
                     ->OnComplete([self] {
                         if (!self) return;
                         // Cleared before OnShow is raised: a handler may call Hide, which stores
                         // a new slide here, and a later reset would drop that one.
                         self->_slide.reset();
                         self->OnShow.Invoke(*self);
                         self->UpdateAfterShow();
                     });
    } else {
        // Nothing to slide: the show is over at once.
        OnShow.Invoke(*this);
        UpdateAfterShow();
    }
    return _showTime;
}

void BaseWindow::Hide() {
    // One hide at a time: a second Hide while one is under way would raise OnHidden twice.
    if (!_shown || _hideRunning) return;
    _hideStarted = true;
    if (!gameObject().activeInHierarchy()) return;
    DoHide(engine::Ref<BaseWindow>(this), destroyCancellationToken());
}

// The window comes in as a Ref by value, so the coroutine keeps its own handle and can test after
// the wait whether the window still exists.
engine::Task<> BaseWindow::DoHide(engine::Ref<BaseWindow> self, engine::CancellationToken token) {
    self->_hideRunning = true;
    self->PrepareHide();
    if (self->_showTime > 0.0f) {
        self->StopSlide();
        if (auto* panel = self->_mainView.get())
            self->_slide = engine::DOAnchorPos(*panel, Vector2(self->hiddenPos.x, self->hiddenPos.y), self->_showTime)
                               ->SetUpdate(true)
                               ->SetLink(self->gameObject());
        // The delay, not the tween, decides when the hide is over, so a window without a panel
        // also waits _showTime before OnHidden.
        co_await engine::DelayRealtime(self->_showTime, token);
        if (!self) co_return;
        self->_slide.reset();
    } else {
        self->PlacePanel(self->hiddenPos);
    }
    // Cleared before the OnHidden handlers run: one of them may show the window and hide it again,
    // and that Hide would be ignored while the flag was still set.
    self->_hideRunning = false;
    self->UpdateAfterHide();
}

void BaseWindow::PrepareHide() { OnHideStart.Invoke(*this); }

void BaseWindow::UpdateAfterHide() {
    // Must come before OnHidden, since Show does nothing while _shown is true and a handler could
    // not bring the window back.
    _shown = false;
    OnHidden.Invoke(*this);
    // A handler of OnHidden may have shown the window again (the queue brings an interrupted
    // window straight back); it stays up then.
    if (!_shown) gameObject().SetActive(false);
    _hideStarted = false;
}

// Raises both hide events within the call and goes past PrepareHide and UpdateAfterHide, so what a
// subclass does in its overrides of those does not happen here.
void BaseWindow::HideInstant() {
    if (!_shown) return;
    StopSlide();
    OnHideStart.Invoke(*this);
    PlacePanel(hiddenPos);
    _shown = false;
    _hideRunning = false;
    OnHidden.Invoke(*this);
    if (!_shown) gameObject().SetActive(false);
    _hideStarted = false;
}

void BaseWindow::AddDispose(engine::DisposablePtr disposable) { _disposables.push_back(std::move(disposable)); }

void BaseWindow::InjectInnerEntities(engine::di::Container&) {}

void BaseWindow::Inject(engine::di::Container& container) {
    if (auto events = container.TryResolve<GUIManagerEvents>()) _events = *events;
}

void BaseWindow::OnCloseButtonClick() {
    // Blocks further clicks while the panel slides out; the next Show enables the button again.
    SetCloseButtonInteractable(false);
    OnHideBuyCloseButton.Invoke();
    Hide();
}

void BaseWindow::WireCloseButton() {
    auto* close = _closeButton.get();
    if (!close || _closeClick) return;
    engine::Ref<BaseWindow> self(this);
    _closeClick = close->onClick().Add([self] {
        if (self) self->OnCloseButtonClick();
    });
}

void BaseWindow::SetCloseButtonInteractable(bool value) {
    if (auto* close = _closeButton.get()) close->Enabled(value);
}
