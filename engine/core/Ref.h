#pragma once
// Non-owning handle to a scene object or component. Reads as null once its target is destroyed.
#include <fmt/format.h>

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) weak_ = static_cast<const Object*>(p)->weak_from_this();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), weak_(other.weak_) {}  // a dead handle stays itself

    // Null when never set, when the target is destroyed, or when it was never owned by a scene.
    T* get() const {
        if (!ptr_ || weak_.expired() || static_cast<const Object*>(ptr_)->IsDestroyed()) return nullptr;
        return ptr_;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool exists() const { return get() != nullptr; }

    // A dead handle throws, which the frame's dispatch boundary logs: an error, never a crash.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void reset() {
        ptr_ = nullptr;
        weak_.reset();
    }

    // Identity: the same target, alive or not. Two handles to different destroyed objects differ, and
    // the owner check keeps a new object at a freed address from matching an old handle.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.ptr_ == b.ptr_ && !a.weak_.owner_before(b.weak_) && !b.weak_.owner_before(a.weak_);
    }
    // Liveness: a destroyed target compares equal to nullptr.
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    T* Checked() const {
        T* p = get();
        if (!p) throw NullReferenceError(ptr_ ? "the object has been destroyed" : "the reference is not set");
        return p;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const Object> weak_;
};

}  // namespace engine
