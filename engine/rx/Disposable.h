#pragma once
// Disposable handles. A handle is explicit: dropping it does not unsubscribe; only Dispose() does.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct IDisposable {
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

using DisposablePtr = std::shared_ptr<IDisposable>;

// Runs an action on the first Dispose only.
class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
    void Dispose() override {
        if (!action_) return;
        auto action = std::move(action_);
        action_ = nullptr;
        action();
    }
    bool isDisposed() const { return !action_; }

private:
    std::function<void()> action_;
};

inline DisposablePtr MakeDisposable(std::function<void()> action) {
    return std::make_shared<ActionDisposable>(std::move(action));
}

// A handle that does nothing, returned by subscriptions to something already disposed.
DisposablePtr EmptyDisposable();

// Owns a group of handles; disposing it disposes them, newest first. Later additions to a disposed
// group are disposed at once. The walk goes on until the group is empty (an entry added meanwhile is
// disposed too) and a throwing entry does not stop it: the first exception is rethrown after it.
class CompositeDisposable final : public IDisposable {
public:
    void Add(DisposablePtr d);
    void Dispose() override;
    void Clear();  // disposes the current entries but stays usable
    bool isDisposed() const { return disposed_; }
    std::size_t Count() const { return items_.size(); }

private:
    std::vector<DisposablePtr> items_;
    bool disposed_ = false;
};

// One replaceable handle: setting a new one disposes the previous; once disposed, whatever is set
// is disposed at once. For a callback an owner restarts, registered once with that owner.
class SerialDisposable final : public IDisposable {
public:
    void Set(DisposablePtr d);
    bool HasValue() const { return current_ != nullptr; }
    void Dispose() override;
    bool isDisposed() const { return disposed_; }

private:
    DisposablePtr current_;
    bool disposed_ = false;
};

}  // namespace engine
