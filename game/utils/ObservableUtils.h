#pragma once

// Stream shortcuts for the interface.

#include <functional>

#include "engine/input/InputAction.h"
#include "engine/rx/Disposable.h"

namespace engine {
class RectTransform;
}

class ObservableUtils {
public:
    ObservableUtils() = delete;

    // Runs `a` on each performed notice of `inputAction` whose pointer position lies outside `t`
    // (screen space, no camera): pop-ups close on a tap beside them. Once `t` is destroyed the
    // notices do nothing. `a` must be given (std::invalid_argument otherwise). Disposing the result
    // ends it; dropping it does not.
    static engine::DisposablePtr DoWhenClickedOutside(engine::RectTransform* t, engine::InputAction& inputAction,
                                                      std::function<void()> a);
};
