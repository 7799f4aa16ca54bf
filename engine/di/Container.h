#pragma once
// The dependency-injection container: single instances by type, and child containers per scene.
//
// A binding is one instance per type, either given (Bind) or made by a factory on the first
// Resolve (BindFactory). A type may be bound as itself or as an interface or base it implements
// (BindAs). Plain objects are held by std::shared_ptr and resolve as one; scene objects and
// components (anything derived from engine::Object) are bound by Ref and resolve as a Ref, so the
// container never keeps a scene's component alive after its scene is gone.
//
// A child container (one per scene) answers from its own bindings first, then from its parent's;
// it keeps its parent alive, and disposing it drops only its own bindings. The container never
// disposes what it holds: whoever created a service disposes it.
//
// A class receives its collaborators with `void Inject(Container&)`, or with a `Construct(...)`
// method whose parameters are std::shared_ptr<T> or Ref<T> of bound types; di::Inject calls
// whichever the class has.
#include <fmt/format.h>

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"

namespace engine::di {

// Resolving a type that nothing is bound to (or whose component is gone), a factory that needs
// itself, or binding a type twice in one container.
class ResolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
template <class T>
inline constexpr bool kIsSceneObject = std::is_base_of_v<Object, std::remove_cv_t<T>>;

template <class T>
struct HandleOf {
    using type = std::shared_ptr<T>;
};
template <class T>
    requires kIsSceneObject<T>
struct HandleOf<T> {
    using type = Ref<std::remove_cv_t<T>>;
};
}  // namespace detail

// What Resolve<T> answers: Ref<T> for scene objects and components, std::shared_ptr<T> otherwise.
template <class T>
using Handle = typename detail::HandleOf<T>::type;

class Container final : public IDisposable, public std::enable_shared_from_this<Container> {
public:
    explicit Container(std::shared_ptr<Container> parent = nullptr) : parent_(std::move(parent)) {}
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // A container for a scene, resolving from this one what it does not bind itself. This
    // container must be owned by a std::shared_ptr.
    std::shared_ptr<Container> CreateChild() { return std::make_shared<Container>(shared_from_this()); }
    const std::shared_ptr<Container>& parent() const { return parent_; }

    // Binds the instance as T. A null instance is refused.
    template <class T>
    void Bind(std::shared_ptr<T> instance) {
        BindAs<T>(std::move(instance));
    }
    template <class T>
        requires detail::kIsSceneObject<T>
    void Bind(Ref<T> instance) {
        BindAs<T>(std::move(instance));
    }

    // Binds a concrete instance under an interface or base type it implements: BindAs<IWindowStack>(manager).
    template <class As, class T>
        requires std::is_convertible_v<T*, As*>
    void BindAs(std::shared_ptr<T> instance) {
        static_assert(!detail::kIsSceneObject<As>, "scene objects and components are bound by Ref");
        if (!instance) throw ResolveError(fmt::format("Cannot bind a null instance as {0}", Name<As>()));
        std::shared_ptr<As> as = std::move(instance);
        Entry entry;
        entry.readOnly = std::is_const_v<As>;
        entry.ptr = const_cast<void*>(static_cast<const void*>(as.get()));
        entry.holder = std::move(as);
        Add<As>(std::move(entry));
    }
    template <class As, class T>
        requires detail::kIsSceneObject<T> && std::is_convertible_v<T*, As*> && detail::kIsSceneObject<As>
    void BindAs(Ref<T> instance) {
        T* object = instance.get();
        if (!object) throw ResolveError(fmt::format("Cannot bind a destroyed or empty reference as {0}", Name<As>()));
        As* as = object;
        Entry entry;
        entry.readOnly = std::is_const_v<As>;
        entry.ptr = const_cast<void*>(static_cast<const void*>(as));
        entry.object = Ref<Object>(const_cast<Object*>(static_cast<const Object*>(as)));
        Add<As>(std::move(entry));
    }

    // Binds T to the instance the factory makes on the first Resolve; later resolves answer the same
    // instance. The factory receives this container (the one holding the binding), so a shared
    // service never picks up a scene's bindings.
    template <class T, class F>
        requires std::is_invocable_v<F&, Container&>
    void BindFactory(F factory) {
        using Made = std::invoke_result_t<F&, Container&>;
        Entry entry;
        entry.readOnly = std::is_const_v<T>;
        entry.factory = [factory = std::move(factory)](Container& c, Entry& e) mutable {
            Made made = factory(c);
            if constexpr (detail::kIsSceneObject<T>) {
                T* object = Ref<std::remove_cv_t<T>>(made).get();
                if (!object) throw ResolveError(fmt::format("The factory of {0} made nothing", Name<T>()));
                e.ptr = const_cast<void*>(static_cast<const void*>(object));
                e.object = Ref<Object>(const_cast<Object*>(static_cast<const Object*>(object)));
            } else {
                std::shared_ptr<T> object = std::move(made);
                if (!object) throw ResolveError(fmt::format("The factory of {0} made nothing", Name<T>()));
                e.ptr = const_cast<void*>(static_cast<const void*>(object.get()));
                e.holder = std::move(object);
            }
        };
        Add<T>(std::move(entry));
    }

    // The instance bound for T here or in a parent; throws ResolveError naming T when there is none.
    template <class T>
    Handle<T> Resolve() {
        Handle<T> found = Find<T>(true);
        return found;
    }
    // The same, answering an empty handle when nothing is bound.
    template <class T>
    Handle<T> TryResolve() {
        return Find<T>(false);
    }
    // Bound here or in a parent (a factory not yet run counts).
    template <class T>
    bool HasBinding() const {
        for (const Container* c = this; c; c = c->parent_.get())
            if (c->entries_.count(Key<T>())) return true;
        return false;
    }

    // Calls the object's Inject(Container&) or Construct(...); see di::Inject.
    template <class T>
    void Inject(T& object);

    // Drops this container's bindings and its parent; the parent and the instances' owners are left
    // alone. Resolving afterwards throws.
    void Dispose() override {
        disposed_ = true;
        parent_.reset();
        // A factory running in this container may be what disposes it: its binding goes afterwards.
        if (resolving_ > 0) clearPending_ = true;
        else ClearEntries();
    }
    bool isDisposed() const { return disposed_; }

private:
    struct Entry {
        std::shared_ptr<const void> holder;  // plain objects
        Ref<Object> object;                  // scene objects and components
        void* ptr = nullptr;                 // the instance as the bound type
        bool readOnly = false;               // bound as const T: resolves only as const T
        bool making = false;
        std::function<void(Container&, Entry&)> factory;
    };

    // Marks a container as answering, so a Dispose from inside a factory keeps the entry alive.
    struct Answering {
        explicit Answering(Container& c) : c(c) { ++c.resolving_; }
        ~Answering() {
            if (--c.resolving_ == 0 && c.clearPending_) c.ClearEntries();
        }
        Container& c;
    };

    void ClearEntries() {
        clearPending_ = false;
        auto entries = std::move(entries_);
        entries_.clear();
    }

    template <class T>
    static std::string Name() {
        return DemangledTypeName(typeid(T));
    }
    template <class T>
    static std::type_index Key() {
        return std::type_index(typeid(std::remove_cv_t<T>));
    }

    template <class T>
    void Add(Entry entry) {
        if (disposed_) throw ResolveError(fmt::format("Cannot bind {0} in a disposed container", Name<T>()));
        auto [it, inserted] = entries_.try_emplace(Key<T>(), std::move(entry));
        if (!inserted) throw ResolveError(fmt::format("{0} is already bound in this container", Name<T>()));
    }

    template <class T>
    Handle<T> Find(bool required) {
        if (disposed_) {
            if (!required) return {};
            throw ResolveError(fmt::format("Cannot resolve {0} from a disposed container", Name<T>()));
        }
        std::shared_ptr<Container> hold;  // keeps a parent alive while it answers
        for (Container* c = this; c;) {
            auto it = c->entries_.find(Key<T>());
            if (it != c->entries_.end()) {
                Answering answering(*c);
                return c->Answer<T>(it->second, required);
            }
            hold = c->parent_;
            c = hold.get();
        }
        if (!required) return {};
        throw ResolveError(fmt::format("Nothing is bound for {0}", Name<T>()));
    }

    template <class T>
    Handle<T> Answer(Entry& e, bool required) {
        if (e.readOnly && !std::is_const_v<T>)
            throw ResolveError(fmt::format("{0} is bound read-only; resolve it as const", Name<T>()));
        if (!e.ptr) {
            if (e.making) throw ResolveError(fmt::format("The factory of {0} needs {0} itself", Name<T>()));
            e.making = true;
            try {
                e.factory(*this, e);
            } catch (...) {
                e.making = false;
                throw;
            }
            e.making = false;
            e.factory = nullptr;
        }
        using Bare = std::remove_cv_t<T>;
        if constexpr (detail::kIsSceneObject<T>) {
            if (!e.object) {
                if (!required) return {};
                throw ResolveError(fmt::format("{0} is bound but has been destroyed", Name<T>()));
            }
            return Ref<Bare>(static_cast<Bare*>(e.ptr));
        } else {
            return std::shared_ptr<T>(e.holder, static_cast<T*>(e.ptr));
        }
    }

    std::shared_ptr<Container> parent_;
    std::unordered_map<std::type_index, Entry> entries_;
    bool disposed_ = false;
    int resolving_ = 0;
    bool clearPending_ = false;
};

namespace detail {
template <class T>
concept HasInject = requires(T& t, Container& c) { t.Inject(c); };
template <class T>
concept HasConstruct = requires { &T::Construct; };

template <class P>
struct Argument;
template <class U>
struct Argument<std::shared_ptr<U>> {
    static std::shared_ptr<U> From(Container& c) { return c.Resolve<U>(); }
};
template <class U>
struct Argument<Ref<U>> {
    static Ref<U> From(Container& c) { return c.Resolve<U>(); }
};

template <class M>
struct ConstructTraits;
template <class C, class R, class... A>
struct ConstructTraits<R (C::*)(A...)> {
    template <class T>
    static void Call(T& object, Container& c, R (C::*method)(A...)) {
        // Arguments are resolved left to right; a missing one throws before Construct runs.
        std::tuple<std::decay_t<A>...> args{Argument<std::decay_t<A>>::From(c)...};
        std::apply([&](auto&... a) { (object.*method)(a...); }, args);
    }
};
template <class C, class R, class... A>
struct ConstructTraits<R (C::*)(A...) noexcept> : ConstructTraits<R (C::*)(A...)> {};
}  // namespace detail

// Injects the object from the container: its Inject(Container&) when it has one, otherwise its
// Construct(...) with each parameter resolved by type.
template <class T>
void Inject(T& object, Container& container) {
    if constexpr (detail::HasInject<T>) {
        object.Inject(container);
    } else if constexpr (detail::HasConstruct<T>) {
        detail::ConstructTraits<decltype(&T::Construct)>::Call(object, container, &T::Construct);
    } else {
        static_assert(detail::HasInject<T> || detail::HasConstruct<T>,
                      "the class has neither Inject(Container&) nor a single Construct(...) method");
    }
}

template <class T>
void Container::Inject(T& object) {
    di::Inject(object, *this);
}

}  // namespace engine::di
