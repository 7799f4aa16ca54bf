#pragma once
// Cancellation for waits. An owner keeps a CancellationTokenSource, hands its token() to every wait it
// starts, and disposes the source when it goes away: each of those waits then ends as canceled.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/rx/SubscriberList.h"

namespace engine {

namespace detail {
struct CancelState {
    bool canceled = false;
    SubscriberList<> callbacks;
};

// Bumped by every cancellation, so that the task scheduler looks for canceled waits only when
// something was canceled since its last look.
inline uint64_t cancelEpoch = 0;
}  // namespace detail

// Cheap to copy. A default-constructed token is never canceled.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->canceled; }
    bool CanBeCanceled() const { return state_ != nullptr; }

    // fn runs once, when the source is canceled; at once if it already is (and the handle is then
    // empty). Disposing the handle unregisters it. A throwing fn is logged; the others still run.
    DisposablePtr Register(std::function<void()> fn) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::CancelState> state_;
};

class CancellationTokenSource final : public IDisposable {
public:
    CancellationTokenSource();
    // A source that goes away cancels what it was handed to: a wait never outlives its owner.
    ~CancellationTokenSource() override;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    CancellationToken token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->canceled; }

    // Only the first call does anything.
    void Cancel();
    // An owner going away cancels what it started.
    void Dispose() override { Cancel(); }

private:
    std::shared_ptr<detail::CancelState> state_;
};

}  // namespace engine
