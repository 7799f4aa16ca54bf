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
    ~BaseDisposable() override = default;
    BaseDisposable(const BaseDisposable&) = delete;
    BaseDisposable& operator=(const BaseDisposable&) = delete;

    // Registers a child and hands it back, so a caller can create, register and keep it in one
    // expression. None is ignored (and creates no list). Registering twice disposes twice.
    template <class T>
    std::shared_ptr<T> AddDispose(std::shared_ptr<T> disposable) {
        static_assert(std::is_convertible_v<T*, engine::IDisposable*>, "AddDispose needs a disposable");
        if (!disposable) return nullptr;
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

    // The first call disposes the children newest first and empties their list; every call runs
    // OnDispose (an exception from it is logged, not thrown) and then destroys the registered scene
    // objects that still exist, last first. A child's exception is not caught: it leaves at once.
    void Dispose() override;

    bool isDisposed() const { return _isDisposed; }

    // Absent until the first registration; tests and debug views read them.
    const std::optional<std::vector<engine::DisposablePtr>>& disposables() const { return _disposables; }
    const std::optional<std::vector<engine::Ref<engine::Object>>>& sceneObjects() const { return _sceneObjects; }

protected:
    // Runs on every Dispose, so overrides must tolerate running more than once.
    virtual void OnDispose() {}

private:
    void DisposeChildren();
    void RunOnDispose();
    void DestroySceneObjects();

    bool _isDisposed = false;
    std::optional<std::vector<engine::DisposablePtr>> _disposables;
    std::optional<std::vector<engine::Ref<engine::Object>>> _sceneObjects;
};
