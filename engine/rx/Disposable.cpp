#include "engine/rx/Disposable.h"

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
    disposed_ = true;
    Clear();
}

void CompositeDisposable::Clear() {
    auto items = std::move(items_);
    items_.clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it) (*it)->Dispose();
}

}  // namespace engine
