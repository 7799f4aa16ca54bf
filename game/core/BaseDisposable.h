#pragma once

// Base of the game's plain objects that own things: services, level managers, spawners, pools,
// presentation models. An owner registers what it creates or subscribes to with AddDispose and the
// scene objects it made with AddObject; one Dispose then tears all of it down. Unloading a wave, a
// level or a scene is nothing more than disposing the owners that hold it.
//
// Lifetime: owners hold children by shared_ptr. Dispose is a state change, never a delete: the
// children dropped by the first Dispose (and the object itself, when a shared_ptr owns it) are handed
// to the engine, which frees them at the end of the frame. So an object disposed from inside its own
// call stack (a handler it is running, a child it is notifying) stays valid until that call returns.
//
// The guarantees live here, so no owner writes its own: a child registered once the owner is
// disposed is disposed at once; the walk goes on until the list is empty; a child that throws is
// logged and the walk goes on; an owner dropped without Dispose disposes the children it still
// holds from its destructor (children only: OnDispose is virtual and cannot run there). That makes
// a callback that captures `this` sound as long as its handle is registered with this owner. A
// child's Dispose must not call back into an owner that may be going away undisposed.

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"

class BaseDisposable : public engine::IDisposable, public std::enable_shared_from_this<BaseDisposable> {
public:
    BaseDisposable() = default;
    // Disposes the children still held; never throws.
    ~BaseDisposable() override;
    BaseDisposable(const BaseDisposable&) = delete;
    BaseDisposable& operator=(const BaseDisposable&) = delete;

    // Registers a child and hands it back, so a caller can create, register and keep it in one
    // expression. None is ignored (and creates no list). Registering twice disposes twice. On a
    // disposed owner the child is disposed at once (its failure logged) and not kept.
    template <class T>
    std::shared_ptr<T> AddDispose(std::shared_ptr<T> disposable) {
        static_assert(std::is_convertible_v<T*, engine::IDisposable*>, "AddDispose needs a disposable");
        if (!disposable) return nullptr;
        if (_isDisposed) {
            DisposeChild(disposable);
            return disposable;
        }
        if (!_disposables) {
            _disposables.emplace();
            _disposables->reserve(1);
        }
        _disposables->push_back(disposable);
        return disposable;
    }
    std::nullptr_t AddDispose(std::nullptr_t) { return nullptr; }

    // Registers a scene object or component to destroy with the owner. None is kept (and skipped at
    // destruction time), as is one destroyed elsewhere in the meantime.
    template <class T>
    engine::Ref<T> AddObject(engine::Ref<T> object) {
        static_assert(std::is_convertible_v<T*, engine::Object*>, "AddObject needs a scene object or component");
        if (!_sceneObjects) {
            _sceneObjects.emplace();
            _sceneObjects->reserve(1);
        }
        _sceneObjects->emplace_back(object);
        return object;
    }
    template <class T>
    T* AddObject(T* object) {
        AddObject(engine::Ref<T>(object));
        return object;
    }
    template <class T>
    T& AddObject(T& object) {
        AddObject(engine::Ref<T>(&object));
        return object;
    }

    // The first call disposes the children newest first until their list is empty (one registered
    // meanwhile included); a child's exception is logged and the next child still goes. Every call
    // then runs OnDispose (an exception from it is logged, not thrown) and destroys the registered
    // scene objects that still exist, last first. Dispose itself never throws for a child or hook.
    void Dispose() override;

    bool isDisposed() const { return _isDisposed; }

    // Absent until the first registration; tests and debug views read them.
    const std::optional<std::vector<engine::DisposablePtr>>& disposables() const { return _disposables; }
    const std::optional<std::vector<engine::Ref<engine::Object>>>& sceneObjects() const { return _sceneObjects; }

protected:
    // Runs on every Dispose, so overrides must tolerate running more than once.
    virtual void OnDispose() {}

private:
    // Disposes one child, logging what it throws with the child's class name.
    static void DisposeChild(const engine::DisposablePtr& child) noexcept;
    void DisposeChildren() noexcept;
    void RunOnDispose();
    void DestroySceneObjects();

    bool _isDisposed = false;
    std::optional<std::vector<engine::DisposablePtr>> _disposables;
    std::optional<std::vector<engine::Ref<engine::Object>>> _sceneObjects;
};
