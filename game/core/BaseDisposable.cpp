#include "game/core/BaseDisposable.h"

#include <exception>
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

void BaseDisposable::DisposeChildren() {
    if (!_disposables) return;
    // By index: a child may register more children with us while it is being disposed, which can
    // reallocate the list. The list never shrinks during the walk, so every index stays valid.
    for (std::size_t i = _disposables->size(); i-- > 0;) {
        const engine::DisposablePtr child = (*_disposables)[i];
        if (child) child->Dispose();
    }
    std::vector<engine::DisposablePtr> released = std::move(*_disposables);
    _disposables->clear();
    // A child may still be on the call stack (it disposed us from one of its handlers): its memory
    // must outlive this frame, not this statement.
    if (!released.empty()) {
        if (engine::Engine* engine = engine::Engine::TryCurrent())
            engine->DeferRelease(std::make_shared<std::vector<engine::DisposablePtr>>(std::move(released)));
    }
}

void BaseDisposable::RunOnDispose() {
    try {
        OnDispose();
    } catch (const std::exception& e) {
        engine::Log::Error("Exception when disposing {0}: {1}", engine::ShortTypeName(typeid(*this)),
                           engine::ExceptionText(e));
    } catch (...) {
        engine::Log::Error("Exception when disposing {0}: {1}", engine::ShortTypeName(typeid(*this)),
                           engine::CurrentExceptionText());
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
