#pragma once
// A held value that notifies on change. Subscribe replays the current value at once.
#include "engine/rx/Observable.h"
#include "engine/rx/SubscriberList.h"

namespace engine {

template <class T>
class ReactiveProperty final : public IDisposable {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) : value_(std::move(initial)) {}

    const T& Value() const { return value_; }

    // Notifies only when the value changes.
    void SetValue(const T& value) {
        if (value_ == value) return;
        value_ = value;
        Publish();
    }

    // Stores and notifies even when the value is unchanged.
    void SetValueAndForceNotify(const T& value) {
        value_ = value;
        Publish();
    }

    // Stores without notifying anybody.
    void SetValueWithoutNotify(const T& value) { value_ = value; }

    // After Dispose a subscription calls nothing and returns an empty handle.
    DisposablePtr Subscribe(std::function<void(const T&)> observer) {
        if (disposed_) return EmptyDisposable();
        if (!observer) observer = [](const T&) {};
        observer(value_);
        if (disposed_) return EmptyDisposable();  // the observer disposed us during the replay
        return list_.Add(std::move(observer));
    }

    // Only later changes, without the replay.
    DisposablePtr SubscribeWithoutReplay(std::function<void(const T&)> observer) {
        if (disposed_) return EmptyDisposable();
        if (!observer) observer = [](const T&) {};
        return list_.Add(std::move(observer));
    }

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
    std::size_t SubscriberCount() const { return list_.Count(); }

private:
    void Publish() {
        if (disposed_) return;
        T snapshot = value_;  // a subscriber that sets a new value must not change what the rest receive
        list_.Invoke(snapshot);
    }

    T value_{};
    SubscriberList<const T&> list_;
    bool disposed_ = false;
    std::shared_ptr<int> aliveToken_ = std::make_shared<int>(0);
};

using BoolReactiveProperty = ReactiveProperty<bool>;
using IntReactiveProperty = ReactiveProperty<int>;
using FloatReactiveProperty = ReactiveProperty<float>;

}  // namespace engine
