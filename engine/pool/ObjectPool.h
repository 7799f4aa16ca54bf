#pragma once
// Reuses objects instead of creating and destroying them during play.
//
// Get hands out the most recently released inactive object (LIFO: it is the one most likely still
// warm) or calls create; the get callback runs on both paths. Release runs the release callback, then
// keeps the object, or destroys it through the destroy callback when the pool already holds maxSize
// inactive objects. Clear (and Dispose) destroys every inactive object; objects handed out are not
// tracked, they belong to whoever holds them.
//
// T is normally a raw pointer or a Ref to a scene object, compared by identity (operator==). For a T
// that compares with nullptr, a null element is never pooled: a create that yields null is not
// counted and gets no get callback (Get returns the null), an inactive Ref whose object was destroyed
// meanwhile (it went with its scene) is dropped, and releasing a null element only stops counting it
// as active.
//
// The destructor runs no callbacks: it may run after the objects' scene is gone. Owners that want the
// inactive objects destroyed call Dispose.
#include <fmt/format.h>

#include <algorithm>
#include <concepts>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"

namespace engine {

template <class T>
class PooledObject;

namespace detail {
template <class T>
concept NullComparable = requires(const T& t) {
    { t == nullptr } -> std::convertible_to<bool>;
};

template <class T>
bool IsNullElement(const T& t) {
    if constexpr (NullComparable<T>) return static_cast<bool>(t == nullptr);
    else return false;
}
}  // namespace detail

template <class T>
class ObjectPool {
public:
    using CreateFunc = std::function<T()>;
    using Action = std::function<void(const T&)>;

    static constexpr int kDefaultCapacity = 10;
    static constexpr int kDefaultMaxSize = 10000;

    // Throws std::invalid_argument without a create function or when maxSize is not positive.
    explicit ObjectPool(CreateFunc createFunc, Action actionOnGet = nullptr, Action actionOnRelease = nullptr,
                        Action actionOnDestroy = nullptr, bool collectionCheck = true,
                        int defaultCapacity = kDefaultCapacity, int maxSize = kDefaultMaxSize)
        : create_(std::move(createFunc)),
          onGet_(std::move(actionOnGet)),
          onRelease_(std::move(actionOnRelease)),
          onDestroy_(std::move(actionOnDestroy)),
          collectionCheck_(collectionCheck),
          maxSize_(maxSize) {
        if (!create_) throw std::invalid_argument("ObjectPool needs a create function");
        if (maxSize <= 0) throw std::invalid_argument(fmt::format("ObjectPool max size must be positive, got {}", maxSize));
        inactive_.reserve(static_cast<std::size_t>(std::clamp(defaultCapacity, 0, maxSize)));
    }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ObjectPool(ObjectPool&&) = default;
    ObjectPool& operator=(ObjectPool&&) = default;
    ~ObjectPool() = default;

    // Objects created and not destroyed since, handed out or pooled.
    int CountAll() const { return countAll_; }
    int CountActive() const { return countAll_ - CountInactive(); }
    int CountInactive() const { return static_cast<int>(inactive_.size()); }
    int maxSize() const { return maxSize_; }
    bool collectionCheck() const { return collectionCheck_; }

    T Get() {
        while (!inactive_.empty()) {
            T element = std::move(inactive_.back());
            inactive_.pop_back();
            if (detail::IsNullElement(element)) {
                --countAll_;  // destroyed while pooled; its destroy callback has nothing left to do
                continue;
            }
            if (onGet_) onGet_(element);
            return element;
        }
        T element = create_();
        if (detail::IsNullElement(element)) return element;
        ++countAll_;
        if (onGet_) onGet_(element);
        return element;
    }

    // Throws std::invalid_argument when the check is on and the element is already in the pool.
    void Release(T element) {
        if (detail::IsNullElement(element)) {
            if (countAll_ > CountInactive()) --countAll_;
            return;
        }
        if (collectionCheck_ && Contains(element))
            throw std::invalid_argument(
                "ObjectPool: trying to release an object that has already been released to the pool");
        if (onRelease_) onRelease_(element);
        if (CountInactive() < maxSize_) {
            inactive_.push_back(std::move(element));
        } else {
            --countAll_;
            if (onDestroy_) onDestroy_(element);
        }
    }

    // Destroys the inactive objects, oldest first. Objects handed out keep counting as active.
    void Clear() {
        // Taken out first: a destroy callback may come back to the pool.
        auto pooled = std::move(inactive_);
        inactive_.clear();
        countAll_ -= static_cast<int>(pooled.size());
        for (auto& element : pooled)
            if (onDestroy_ && !detail::IsNullElement(element)) onDestroy_(element);
    }
    void Dispose() { Clear(); }

    // A handle that releases the element when it goes out of scope.
    [[nodiscard]] PooledObject<T> GetScoped();

private:
    bool Contains(const T& element) const {
        return std::any_of(inactive_.begin(), inactive_.end(), [&](const T& e) { return e == element; });
    }

    CreateFunc create_;
    Action onGet_;
    Action onRelease_;
    Action onDestroy_;
    bool collectionCheck_;
    int maxSize_;
    int countAll_ = 0;
    std::vector<T> inactive_;  // the back is the most recently released
};

// Releases its element to the pool when destroyed, unless released or detached before. The pool must
// outlive the handle.
template <class T>
class PooledObject {
public:
    PooledObject(ObjectPool<T>& pool, T element) : pool_(&pool), element_(std::move(element)) {}
    PooledObject(const PooledObject&) = delete;
    PooledObject& operator=(const PooledObject&) = delete;
    PooledObject(PooledObject&& other) noexcept : pool_(std::exchange(other.pool_, nullptr)), element_(std::move(other.element_)) {}
    PooledObject& operator=(PooledObject&& other) noexcept {
        if (this != &other) {
            Reset();
            pool_ = std::exchange(other.pool_, nullptr);
            element_ = std::move(other.element_);
        }
        return *this;
    }
    ~PooledObject() { Reset(); }

    const T& get() const { return element_; }
    const T& operator*() const { return element_; }
    bool owns() const { return pool_ != nullptr; }

    // Releases now; may throw as ObjectPool::Release does.
    void Release() {
        if (auto* pool = std::exchange(pool_, nullptr)) pool->Release(element_);
    }
    // Gives the element up without releasing it.
    T Detach() {
        pool_ = nullptr;
        return element_;
    }

private:
    void Reset() noexcept {
        Guarded("PooledObject release", [this] { Release(); });
    }

    ObjectPool<T>* pool_;
    T element_;
};

template <class T>
PooledObject<T> ObjectPool<T>::GetScoped() {
    return PooledObject<T>(*this, Get());
}

}  // namespace engine
