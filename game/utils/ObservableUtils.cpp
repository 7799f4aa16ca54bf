/*
 * Turns an input action's performed notices into calls of a handler when the pointer is outside a
 * UI rectangle, which is tested afresh on each notice.
 */
#include "game/utils/ObservableUtils.h"

#include <stdexcept>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ReactiveExtensions.h"
#include "game/utils/Util.h"

engine::DisposablePtr ObservableUtils::DoWhenClickedOutside(engine::RectTransform* t, engine::InputAction& inputAction,
                                                            std::function<void()> a) {
    // Checked at subscription, because an empty std::function would otherwise throw only at the
    // first click outside, far from the faulty caller.
    if (!a) throw std::invalid_argument("ObservableUtils::DoWhenClickedOutside: the action must be given");
    // A handle, not the pointer: the plate may be destroyed while the subscription lives on.
    const engine::Ref<engine::RectTransform> rect(t);
    return InputActionExtensions::OnPerformedAsObservable(inputAction)
        .Subscribe([rect, a = std::move(a)](const engine::CallbackContext&) {
            const engine::RectTransform* r = rect.get();
            if (!r) return;
            if (!engine::RectTransformUtility::RectangleContainsScreenPoint(*r, Util::GetPointerPosition())) a();
        });
}
