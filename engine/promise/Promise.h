#pragma once
// A value that arrives later, for callback-style code (dialogs, loads, store requests). Always held
// by shared_ptr. Handlers run in the order they were attached, when the promise settles, or at once
// when attached to one already settled. A throwing handler is logged and the others still run.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class PromiseState { Pending, Resolved, Rejected };

std::string_view PromiseStateName(PromiseState state);

namespace detail {

// The state and the rejection side, which do not depend on the value type.
class PromiseCore {
public:
    PromiseState CurState() const { return state_; }
    // The reason of a rejected promise (null otherwise).
    std::exception_ptr Error() const { return error_; }

protected:
    PromiseCore() = default;
    PromiseCore(const PromiseCore&) = delete;
    PromiseCore& operator=(const PromiseCore&) = delete;

    // Throws std::logic_error unless pending; `verb` is "resolve" or "reject".
    void RequirePending(std::string_view verb) const;
    void RejectCore(std::exception_ptr error);
    void AddCatch(std::function<void(std::exception_ptr)> handler);
    // Marks the promise resolved; drops the rejection handlers, which will never run.
    void MarkResolved();
    static void RunHandler(const std::function<void()>& call);

    PromiseState state_ = PromiseState::Pending;
    std::exception_ptr error_;
    std::vector<std::function<void(std::exception_ptr)>> catches_;
};

}  // namespace detail

template <class T = void>
class Promise : public detail::PromiseCore, public std::enable_shared_from_this<Promise<T>> {
    struct Key {};

public:
    using Handler = std::function<void(const T&)>;

    explicit Promise(Key) {}
    static std::shared_ptr<Promise> Create() { return std::make_shared<Promise>(Key{}); }

    void Resolve(T value) {
        RequirePending("resolve");
        value_.emplace(std::move(value));
        MarkResolved();
        // A handler may drop the last outside reference.
        auto self = this->shared_from_this();
        auto handlers = std::move(thens_);
        thens_.clear();
        for (auto& h : handlers) RunHandler([&] { h(*value_); });
    }

    void Reject(std::exception_ptr error) {
        auto self = this->shared_from_this();
        RejectCore(std::move(error));
        thens_.clear();
    }

    std::shared_ptr<Promise> Then(Handler onResolved) {
        if (onResolved) {
            if (state_ == PromiseState::Resolved) RunHandler([&] { onResolved(*value_); });
            else if (state_ == PromiseState::Pending) thens_.push_back(std::move(onResolved));
        }
        return this->shared_from_this();
    }

    std::shared_ptr<Promise> Catch(std::function<void(std::exception_ptr)> onRejected) {
        AddCatch(std::move(onRejected));
        return this->shared_from_this();
    }

    // The value of a resolved promise; std::logic_error otherwise.
    const T& Value() const;

private:
    std::optional<T> value_;
    std::vector<Handler> thens_;
};

template <>
class Promise<void> : public detail::PromiseCore, public std::enable_shared_from_this<Promise<void>> {
    struct Key {};

public:
    using Handler = std::function<void()>;

    explicit Promise(Key) {}
    static std::shared_ptr<Promise> Create() { return std::make_shared<Promise>(Key{}); }

    void Resolve();
    void Reject(std::exception_ptr error);
    std::shared_ptr<Promise> Then(Handler onResolved);
    std::shared_ptr<Promise> Catch(std::function<void(std::exception_ptr)> onRejected);

private:
    std::vector<Handler> thens_;
};

namespace detail {
[[noreturn]] void ThrowNotResolved(PromiseState state);
}

template <class T>
const T& Promise<T>::Value() const {
    if (state_ != PromiseState::Resolved) detail::ThrowNotResolved(state_);
    return *value_;
}

}  // namespace engine
