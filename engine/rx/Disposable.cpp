/*
 * Implements the handle containers so that an entry may call back into its container while being
 * disposed: the container's own state is updated before the entry's Dispose runs.
 */
#include "engine/rx/Disposable.h"

#include <exception>

namespace engine {
namespace {
struct NoopDisposable final : IDisposable {
    void Dispose() override {}
};
}  // namespace

DisposablePtr EmptyDisposable() {
    static const DisposablePtr empty = std::make_shared<NoopDisposable>();
    return empty;
}

void CompositeDisposable::Add(DisposablePtr d) {
    if (!d) return;
    if (disposed_) {
        d->Dispose();
        return;
    }
    items_.push_back(std::move(d));
}

void CompositeDisposable::Dispose() {
    if (disposed_) return;
    // Set before Clear, so an entry added during the walk is disposed by Add itself instead of
    // being stored.
    disposed_ = true;
    Clear();
}

void CompositeDisposable::Clear() {
    std::exception_ptr first;
    // One at a time off the back: an entry may add more while it is being disposed.
    while (!items_.empty()) {
        DisposablePtr item = std::move(items_.back());
        items_.pop_back();
        try {
            item->Dispose();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void SerialDisposable::Set(DisposablePtr d) {
    DisposablePtr old = std::move(current_);
    current_ = nullptr;
    if (disposed_) {
        if (d) d->Dispose();
    } else {
        current_ = std::move(d);
    }
    // Disposed last: a Set made from inside this call already finds the new handle in current_ and
    // replaces it.
    if (old) old->Dispose();
}

void SerialDisposable::Dispose() {
    disposed_ = true;
    Set(nullptr);
}

}  // namespace engine
