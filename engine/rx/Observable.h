#pragma once
// A stream of values that can be subscribed to, with the few operators the game uses.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/rx/Disposable.h"

namespace engine {

struct Unit {
    bool operator==(const Unit&) const = default;
};

template <class T>
class Observable {
public:
    using Observer = std::function<void(const T&)>;
    using SubscribeFn = std::function<DisposablePtr(Observer)>;

    Observable() = default;
    explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

    // An absent observer is accepted and receives nothing.
    DisposablePtr Subscribe(Observer observer) const {
        if (!subscribe_) return EmptyDisposable();
        if (!observer) observer = [](const T&) {};
        return subscribe_(std::move(observer));
    }
    DisposablePtr Subscribe(std::function<void()> observer) const
        requires(!std::is_same_v<T, void>)
    {
        return Subscribe(Observer([o = std::move(observer)](const T&) {
            if (o) o();
        }));
    }

    // Drops the first n values each subscription sees.
    Observable Skip(int n) const {
        auto source = *this;
        return Observable([source, n](Observer o) {
            auto seen = std::make_shared<int>(0);
            return source.Subscribe([o = std::move(o), seen, n](const T& v) {
                if (*seen < n) {
                    ++*seen;
                    return;
                }
                o(v);
            });
        });
    }

    // Passes the first n values, then ends the subscription. The subscription ends before the last
    // value is delivered, so a re-entrant emission from inside the observer is not seen.
    Observable Take(int n) const {
        auto source = *this;
        return Observable([source, n](Observer o) -> DisposablePtr {
            struct State {
                int remaining;
                bool done = false;
                DisposablePtr inner;
            };
            auto state = std::make_shared<State>(State{n});
            if (n <= 0) return EmptyDisposable();
            auto inner = source.Subscribe([o = std::move(o), state](const T& v) {
                if (state->done) return;
                if (--state->remaining <= 0) {
                    state->done = true;
                    if (state->inner) state->inner->Dispose();
                }
                o(v);
            });
            if (state->done) {
                inner->Dispose();  // completed during the replay, before the handle existed
            } else {
                state->inner = inner;
            }
            return MakeDisposable([state, inner] {
                state->done = true;
                inner->Dispose();
            });
        });
    }

    Observable First() const { return Take(1); }

    template <class Pred>
    Observable Where(Pred pred) const {
        auto source = *this;
        return Observable([source, pred](Observer o) {
            return source.Subscribe([o = std::move(o), pred](const T& v) {
                if (pred(v)) o(v);
            });
        });
    }

    template <class F, class R = std::decay_t<std::invoke_result_t<F, const T&>>>
    Observable<R> Select(F f) const {
        auto source = *this;
        return Observable<R>([source, f](typename Observable<R>::Observer o) {
            return source.Subscribe([o = std::move(o), f](const T& v) { o(f(v)); });
        });
    }

    Observable<Unit> AsUnitObservable() const {
        return Select([](const T&) { return Unit{}; });
    }

private:
    SubscribeFn subscribe_;
};

}  // namespace engine
