#include "game/core/BaseDisposable.h"

#include <typeinfo>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/log/Log.h"

void BaseDisposable::Dispose() {
    // Whoever held the last reference may drop it from inside a child's Dispose; stay alive for the call.
    const std::shared_ptr<BaseDisposable> self = weak_from_this().lock();

    if (!_isDisposed) {
        _isDisposed = true;
        if (self) {
            if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->DeferRelease(self);
        }
        DisposeChildren();
    }
    RunOnDispose();
    DestroySceneObjects();
}

BaseDisposable::~BaseDisposable() {
    // Dropped undisposed: whatever it subscribed to must not call into freed memory.
    _isDisposed = true;
    DisposeChildren();
}

namespace {
// Inside a catch block: the one error line for a throwing Dispose or OnDispose. Never throws.
void LogDisposeError(const std::type_info& type) noexcept {
    try {
        engine::Log::Error("Exception when disposing {0}: {1}", engine::ShortTypeName(type),
                           engine::CurrentExceptionText());
    } catch (...) {
        // The log itself failed; nothing left to tell.
    }
}
}  // namespace

void BaseDisposable::DisposeChild(const engine::DisposablePtr& child) noexcept {
    engine::IDisposable& disposable = *child;
    try {
        disposable.Dispose();
    } catch (...) {
        LogDisposeError(typeid(disposable));
    }
}

void BaseDisposable::DisposeChildren() noexcept {
    if (!_disposables) return;
    std::vector<engine::DisposablePtr> released;
    try {
        // Newest first, taking each off the list before its Dispose: a child may register more with
        // us meanwhile (disposed at once, as we are marked disposed), or reach the list again.
        while (!_disposables->empty()) {
            engine::DisposablePtr child = std::move(_disposables->back());
            _disposables->pop_back();
            if (!child) continue;
            released.push_back(child);
            DisposeChild(child);
        }
        // A child may still be on the call stack (it disposed us from one of its handlers): its memory
        // must outlive this frame, not this statement.
        if (!released.empty()) {
            if (engine::Engine* engine = engine::Engine::TryCurrent())
                engine->DeferRelease(std::make_shared<std::vector<engine::DisposablePtr>>(std::move(released)));
        }
    } catch (...) {
        // Out of memory for the bookkeeping: finish the walk without it.
        while (!_disposables->empty()) {
            engine::DisposablePtr child = std::move(_disposables->back());
            _disposables->pop_back();
            if (child) DisposeChild(child);
        }
    }
}

void BaseDisposable::RunOnDispose() {
    try {
        OnDispose();
    } catch (...) {
        LogDisposeError(typeid(*this));
    }
}

void BaseDisposable::DestroySceneObjects() {
    if (!_sceneObjects) return;
    // Destroy only marks, so nothing here can call back into this list.
    for (std::size_t i = _sceneObjects->size(); i-- > 0;) {
        engine::Object* object = (*_sceneObjects)[i].get();
        if (!object) continue;  // none, or destroyed elsewhere
        if (auto* go = dynamic_cast<engine::GameObject*>(object)) {
            engine::Destroy(go);
        } else if (auto* component = dynamic_cast<engine::Component*>(object)) {
            engine::Destroy(component);
        }
    }
}
