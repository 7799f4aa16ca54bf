#include "engine/tasks/CancellationToken.h"

namespace engine {

DisposablePtr CancellationToken::Register(std::function<void()> fn) const {
    if (!fn || !state_) return EmptyDisposable();
    if (state_->canceled) {
        Guarded("a cancellation callback", fn);
        return EmptyDisposable();
    }
    return state_->callbacks.Add(std::move(fn));
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}

CancellationTokenSource::~CancellationTokenSource() {
    try {
        Cancel();
    } catch (...) {
        LogUnhandled("a cancellation callback");
    }
}

void CancellationTokenSource::Cancel() {
    if (state_->canceled) return;
    state_->canceled = true;
    ++detail::cancelEpoch;
    // A callback may drop the last owner of this source; the state stays alive for the walk.
    auto state = state_;
    state->callbacks.InvokeGuarded("a cancellation callback");
    state->callbacks.Clear();
}

}  // namespace engine
