/*
 * Keeps the last campaign level in step with a shared level event from Construct until
 * destruction, and switches visibility through the canvas group's alpha alone, so hiding the view
 * does not end its subscription.
 */
#include "game/ui/plates/TutorProgressView.h"

#include "engine/ui/Canvas.h"

void TutorProgressView::Construct(const GUIManagerEvents& events) {
    if (_injected) return;
    _injected = true;
    _events = events;
    if (!_events.companyLevel) return;
    engine::Ref<TutorProgressView> self(this);
    _disposable = _events.companyLevel->Subscribe([self](const int& level) {
        if (self) self->UpdateCompanyLevel(level);
    });
}

void TutorProgressView::ToggleOnOff(bool on) {
    if (auto* group = _canvasGroup.get()) group->alpha = on ? 1.0f : 0.0f;
}

void TutorProgressView::OnDestroy() {
    if (_disposable) _disposable->Dispose();
    _disposable.reset();
    BaseMonobehaviour::OnDestroy();
}
