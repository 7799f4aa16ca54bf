#pragma once

// The signals the game's objects talk through. An event always holds a current value (the last one
// notified, or the initial one), and each subscription picks what it sees of it:
//   Subscribe              the current value at once, then every later Notify
//   SubscribeWithSkip      every later Notify only
//   SubscribeOnceWithSkip  the next Notify only, then it ends
//   SubscribeOnce          the current value at once, then it ends           (one-value form)
//   SubscribeWithTwiceSkip the third Notify after subscribing, then it ends  (one-value form)
//   Subscripe              like Subscribe, with the whole Entry               (two- and three-value forms)
// Notify always notifies, also when the value is unchanged; it catches nothing, so a subscriber's
// exception reaches the raiser. A once-style subscription ends before it calls its action, so a
// Notify from inside that action does not reach it again. Re-entrancy otherwise follows
// engine::SubscriberList: a Notify walks the subscribers present when it began; one disposed during
// the walk is not called.
//
// An event that carries a shared object (a unit, say) holds it only while its Notify runs: afterwards
// its current value is empty again, so a signal never keeps alive what it announced (a dead unit). Its
// replay is of that current value, as above; values that are not shared objects are held as they are.
//
// After Dispose, Notify still stores its value but calls nobody, and a new subscription of any kind
// calls nothing and returns an empty handle.
//
// The valueless, two- and three-value forms accept an empty action (the subscription is made and does
// nothing); the one-value form requires one and throws std::invalid_argument otherwise.

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"

// Subscribe-only view of an event of the same arity.
template <class... Ts>
class IReadOnlyReactiveEvent {
public:
    using Action = std::function<void(const Ts&...)>;

    virtual ~IReadOnlyReactiveEvent() = default;
    virtual engine::DisposablePtr Subscribe(Action action) = 0;
    virtual engine::DisposablePtr SubscribeWithSkip(Action action) = 0;
    virtual engine::DisposablePtr SubscribeOnceWithSkip(Action action) = 0;
};

template <class... Ts>
class ReactiveEvent;

namespace reactive_event_detail {

template <class T1, class T2>
struct Entry2;
template <class T1, class T2, class T3>
struct Entry3;

// Values that would keep an object alive while held.
template <class V>
struct HoldsObject : std::false_type {};
template <class U>
struct HoldsObject<std::shared_ptr<U>> : std::true_type {};
template <class T1, class T2>
struct HoldsObject<Entry2<T1, T2>> : std::bool_constant<HoldsObject<T1>::value || HoldsObject<T2>::value> {};
template <class T1, class T2, class T3>
struct HoldsObject<Entry3<T1, T2, T3>>
    : std::bool_constant<HoldsObject<T1>::value || HoldsObject<T2>::value || HoldsObject<T3>::value> {};

// The held value and its subscribers: a replaying value notified by force.
template <class V>
class Store {
public:
    using Fn = std::function<void(const V&)>;

    Store() = default;
    explicit Store(V initial) : _property(std::move(initial)) {}

    const V& Value() const { return _property.Value(); }
    bool isDisposed() const { return _property.isDisposed(); }
    void Notify(const V& value) {
        if constexpr (HoldsObject<V>::value) {
            // Emptied on the way out, also when a subscriber throws.
            struct Release {
                engine::ReactiveProperty<V>& property;
                ~Release() { property.SetValueWithoutNotify(V{}); }
            } release{_property};
            _property.SetValueAndForceNotify(value);
        } else {
            _property.SetValueAndForceNotify(value);
        }
    }
    void Dispose() { _property.Dispose(); }

    engine::DisposablePtr Subscribe(Fn fn) {
        if (isDisposed()) return engine::EmptyDisposable();
        if (!fn) fn = [](const V&) {};
        const V value = Value();  // a Notify from inside fn must not change what fn is reading
        fn(value);
        return SubscribeWithSkip(std::move(fn));  // an empty handle if fn disposed the event
    }

    engine::DisposablePtr SubscribeWithSkip(Fn fn) {
        if (isDisposed()) return engine::EmptyDisposable();
        return _property.SubscribeWithoutReplay(std::move(fn));
    }

    // Only the nth later Notify (1 is the next one) reaches fn; the subscription ends first.
    engine::DisposablePtr SubscribeNth(int n, Fn fn) {
        if (isDisposed()) return engine::EmptyDisposable();
        struct State {
            int seen = 0;
            engine::DisposablePtr handle;
        };
        auto state = std::make_shared<State>();
        // No replay, so nothing can reach the closure before the handle is stored.
        state->handle = _property.SubscribeWithoutReplay([state, n, fn = std::move(fn)](const V& value) {
            if (++state->seen < n) return;
            state->handle->Dispose();  // the walk holds this closure until it returns
            fn(value);
        });
        return state->handle;
    }

    // The current value once, at once; nothing is kept.
    engine::DisposablePtr SubscribeOnce(const Fn& fn) {
        if (isDisposed()) return engine::EmptyDisposable();
        const V value = Value();  // a Notify from inside fn must not change what fn is reading
        fn(value);
        return engine::EmptyDisposable();
    }

private:
    engine::ReactiveProperty<V> _property;
};

}  // namespace reactive_event_detail

// The plain signal: shots, reloads, wins, losses, medkit use.
template <>
class ReactiveEvent<> : public IReadOnlyReactiveEvent<>, public engine::IDisposable {
public:
    using Action = std::function<void()>;

    ReactiveEvent() = default;
    ReactiveEvent(const ReactiveEvent&) = delete;
    ReactiveEvent& operator=(const ReactiveEvent&) = delete;

    engine::DisposablePtr Subscribe(Action action) override { return _property.Subscribe(Forward(std::move(action))); }
    engine::DisposablePtr SubscribeWithSkip(Action action) override {
        return _property.SubscribeWithSkip(Forward(std::move(action)));
    }
    engine::DisposablePtr SubscribeOnceWithSkip(Action action) override {
        return _property.SubscribeNth(1, Forward(std::move(action)));
    }
    void Dispose() override { _property.Dispose(); }

    void Notify() { _property.Notify(0); }
    bool isDisposed() const { return _property.isDisposed(); }

private:
    static std::function<void(const int&)> Forward(Action action) {
        return [action = std::move(action)](const int&) {
            if (action) action();
        };
    }

    reactive_event_detail::Store<int> _property;  // only ever 0
};

// Flags, counts, amounts and object references.
template <class T>
class ReactiveEvent<T> : public IReadOnlyReactiveEvent<T>, public engine::IDisposable {
public:
    using Action = std::function<void(const T&)>;

    ReactiveEvent() = default;
    explicit ReactiveEvent(T initial) : _property(std::move(initial)) {}
    ReactiveEvent(const ReactiveEvent&) = delete;
    ReactiveEvent& operator=(const ReactiveEvent&) = delete;

    engine::DisposablePtr Subscribe(Action action) override { return _property.Subscribe(Required(std::move(action))); }
    engine::DisposablePtr SubscribeWithSkip(Action action) override {
        return _property.SubscribeWithSkip(Required(std::move(action)));
    }
    engine::DisposablePtr SubscribeOnceWithSkip(Action action) override {
        return _property.SubscribeNth(1, Required(std::move(action)));
    }
    void Dispose() override { _property.Dispose(); }

    engine::DisposablePtr SubscribeOnce(Action action) { return _property.SubscribeOnce(Required(std::move(action))); }
    engine::DisposablePtr SubscribeWithTwiceSkip(Action action) {
        return _property.SubscribeNth(3, Required(std::move(action)));
    }

    void Notify(const T& value) { _property.Notify(value); }
    const T& Value() const { return _property.Value(); }
    bool isDisposed() const { return _property.isDisposed(); }

private:
    static Action Required(Action action) {
        if (!action) throw std::invalid_argument("ReactiveEvent: a subscription needs an action");
        return action;
    }

    reactive_event_detail::Store<T> _property;
};

namespace reactive_event_detail {

template <class T1, class T2>
struct Entry2 {
    T1 arg1{};
    T2 arg2{};
};

template <class T1, class T2, class T3>
struct Entry3 {
    T1 arg1{};
    T2 arg2{};
    T3 arg3{};
};

// The two- and three-value forms: the values travel together as one Entry.
template <class Entry, class... Ts>
class MultiValueEvent : public IReadOnlyReactiveEvent<Ts...>, public engine::IDisposable {
public:
    using Action = std::function<void(const Ts&...)>;
    using EntryAction = std::function<void(const Entry&)>;

    MultiValueEvent() = default;
    explicit MultiValueEvent(Entry initial) : _property(std::move(initial)) {}
    MultiValueEvent(const MultiValueEvent&) = delete;
    MultiValueEvent& operator=(const MultiValueEvent&) = delete;

    engine::DisposablePtr Subscribe(Action action) override { return _property.Subscribe(Forward(std::move(action))); }
    engine::DisposablePtr SubscribeWithSkip(Action action) override {
        return _property.SubscribeWithSkip(Forward(std::move(action)));
    }
    engine::DisposablePtr SubscribeOnceWithSkip(Action action) override {
        return _property.SubscribeNth(1, Forward(std::move(action)));
    }
    void Dispose() override { _property.Dispose(); }

    engine::DisposablePtr Subscripe(EntryAction action) { return _property.Subscribe(std::move(action)); }

    void Notify(const Ts&... args) { _property.Notify(Entry{args...}); }
    const Entry& Value() const { return _property.Value(); }
    bool isDisposed() const { return _property.isDisposed(); }

private:
    static EntryAction Forward(Action action) {
        return [action = std::move(action)](const Entry& e) {
            if (!action) return;
            if constexpr (sizeof...(Ts) == 2) action(e.arg1, e.arg2);
            else action(e.arg1, e.arg2, e.arg3);
        };
    }

    Store<Entry> _property;
};

}  // namespace reactive_event_detail

template <class T1, class T2>
class ReactiveEvent<T1, T2> : public reactive_event_detail::MultiValueEvent<reactive_event_detail::Entry2<T1, T2>, T1, T2> {
public:
    using Entry = reactive_event_detail::Entry2<T1, T2>;
    ReactiveEvent() = default;
    ReactiveEvent(T1 arg1, T2 arg2)
        : reactive_event_detail::MultiValueEvent<Entry, T1, T2>(Entry{std::move(arg1), std::move(arg2)}) {}
};

template <class T1, class T2, class T3>
class ReactiveEvent<T1, T2, T3>
    : public reactive_event_detail::MultiValueEvent<reactive_event_detail::Entry3<T1, T2, T3>, T1, T2, T3> {
public:
    using Entry = reactive_event_detail::Entry3<T1, T2, T3>;
    ReactiveEvent() = default;
    ReactiveEvent(T1 arg1, T2 arg2, T3 arg3)
        : reactive_event_detail::MultiValueEvent<Entry, T1, T2, T3>(
              Entry{std::move(arg1), std::move(arg2), std::move(arg3)}) {}
};
