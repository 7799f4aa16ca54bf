/*
 * Settles a promise once, as resolved or rejected, and hands the outcome to the stored handlers.
 * The state is set before a handler runs, so one attached from inside a handler runs at once or is
 * dropped instead of joining the list being walked. Then and Catch return the same promise, so
 * chained handlers all hang on one outcome and pass no result along.
 */
#include "engine/promise/Promise.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Errors.h"

namespace engine {

std::string_view PromiseStateName(PromiseState state) {
    switch (state) {
        case PromiseState::Pending: return "Pending";
        case PromiseState::Resolved: return "Resolved";
        case PromiseState::Rejected: return "Rejected";
    }
    return "Pending";
}

namespace detail {

void PromiseCore::RequirePending(std::string_view verb) const {
    if (state_ != PromiseState::Pending)
        throw std::logic_error(
            fmt::format("Attempt to {} a promise that is already in state: {}", verb, PromiseStateName(state_)));
}

void PromiseCore::RunHandler(const std::function<void()>& call) { Guarded("a promise callback", call); }

void PromiseCore::RejectCore(std::exception_ptr error) {
    RequirePending("reject");
    state_ = PromiseState::Rejected;
    error_ = std::move(error);
    // The list is moved to a local so that nothing a handler does to the promise can change the
    // walk.
    auto handlers = std::move(catches_);
    catches_.clear();
    for (auto& h : handlers) RunHandler([&] { h(error_); });
}

void PromiseCore::AddCatch(std::function<void(std::exception_ptr)> handler) {
    if (!handler) return;
    if (state_ == PromiseState::Rejected) RunHandler([&] { handler(error_); });
    else if (state_ == PromiseState::Pending) catches_.push_back(std::move(handler));
}

void PromiseCore::MarkResolved() {
    state_ = PromiseState::Resolved;
    catches_.clear();
}

void ThrowNotResolved(PromiseState state) {
    throw std::logic_error(fmt::format("The promise has no value: it is {}", PromiseStateName(state)));
}

}  // namespace detail

void Promise<void>::Resolve() {
    RequirePending("resolve");
    MarkResolved();
    auto self = shared_from_this();
    auto handlers = std::move(thens_);
    thens_.clear();
    for (auto& h : handlers) RunHandler(h);
}

void Promise<void>::Reject(std::exception_ptr error) {
    // Taken before RejectCore because a handler may drop the last outside reference, while error_
    // and thens_ are still used afterwards.
    auto self = shared_from_this();
    RejectCore(std::move(error));
    thens_.clear();
}

std::shared_ptr<Promise<void>> Promise<void>::Then(Handler onResolved) {
    if (onResolved) {
        // On a rejected promise the handler is neither run nor kept.
        if (state_ == PromiseState::Resolved) RunHandler(onResolved);
        else if (state_ == PromiseState::Pending) thens_.push_back(std::move(onResolved));
    }
    return shared_from_this();
}

std::shared_ptr<Promise<void>> Promise<void>::Catch(std::function<void(std::exception_ptr)> onRejected) {
    AddCatch(std::move(onRejected));
    return shared_from_this();
}

}  // namespace engine
