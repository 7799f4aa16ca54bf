#pragma once
// A hot stream without a held value: subscribers present at OnNext receive it; nothing is replayed.
#include "engine/rx/Observable.h"
#include "engine/rx/SubscriberList.h"

namespace engine {

template <class T>
class Subject final : public IDisposable {
public:
    void OnNext(const T& value) {
        if (!disposed_) list_.Invoke(value);
    }

    DisposablePtr Subscribe(std::function<void(const T&)> observer) {
        if (disposed_) return EmptyDisposable();
        if (!observer) observer = [](const T&) {};
        return list_.Add(std::move(observer));
    }

    // The stream view keeps the subject alive only through the caller's own reference.
    Observable<T> AsObservable() {
        return Observable<T>([this, alive = std::weak_ptr<int>(aliveToken_)](typename Observable<T>::Observer o) {
            if (alive.expired()) return EmptyDisposable();
            return Subscribe(std::move(o));
        });
    }

    void Dispose() override {
        disposed_ = true;
        list_.Clear();
    }
    bool isDisposed() const { return disposed_; }
    bool HasObservers() const { return !list_.Empty(); }

private:
    SubscriberList<const T&> list_;
    bool disposed_ = false;
    std::shared_ptr<int> aliveToken_ = std::make_shared<int>(0);
};

}  // namespace engine
