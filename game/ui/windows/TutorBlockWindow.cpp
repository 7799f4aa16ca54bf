/*
 * Hides the overlay when a tutorial's promise resolves, and keeps weak pointers only to recognise
 * a promise handed in again.
 */
#include "game/ui/windows/TutorBlockWindow.h"

#include <algorithm>

void TutorBlockWindow::AddHidePromise(const std::shared_ptr<engine::Promise<>>& promise) {
    if (!promise) return;
    // Dropping dead entries first keeps the list from growing with each finished tutorial.
    std::erase_if(_hidePromises, [](const auto& p) { return p.expired(); });
    const bool known = std::any_of(_hidePromises.begin(), _hidePromises.end(),
                                   [&](const auto& p) { return p.lock() == promise; });
    if (known) return;
    _hidePromises.push_back(promise);
    engine::Ref<TutorBlockWindow> self(this);
    promise->Then([self] {
        if (self) self->Hide();
    });
}
