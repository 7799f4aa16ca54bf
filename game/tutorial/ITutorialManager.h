#pragma once
// The tutorials as their callers see them: a request for a tutorial class answers a new tutorial,
// or none when its type is passed or switched off. A tutorial reports that it is done by resolving
// its one-shot promise; the manager that handed it out saves its type as passed then.
#include <any>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "engine/promise/Promise.h"
#include "game/core/BaseDisposable.h"
#include "game/enums/TypeTutorial.h"

class IWindowStack;

class AbstractTutorial : public BaseDisposable {
public:
    // A tutorial made outside a manager (a test's) has a promise of its own and no window stack.
    AbstractTutorial() : AbstractTutorial(nullptr, nullptr) {}
    AbstractTutorial(std::shared_ptr<IWindowStack> showWindow, std::shared_ptr<engine::Promise<>> promise)
        : _windowStack(std::move(showWindow)), _promise(promise ? std::move(promise) : engine::Promise<>::Create()) {}

    virtual TypeTutorial typeTutorial() const = 0;
    // Resolves the promise; a second call does nothing.
    virtual void Complete() {
        if (_promise->CurState() == engine::PromiseState::Pending) _promise->Resolve();
    }
    const std::shared_ptr<engine::Promise<>>& OnCompletePromise() const { return _promise; }
    bool IsCompleted() const { return _promise->CurState() != engine::PromiseState::Pending; }

protected:
    std::shared_ptr<IWindowStack> _windowStack;
    std::shared_ptr<engine::Promise<>> _promise;
};

// Makes the tutorials of one class; the tutorial manager finds it in the container by that class.
template <class T>
class ITutorialFactory {
public:
    virtual ~ITutorialFactory() = default;
    virtual std::shared_ptr<T> Create(std::shared_ptr<IWindowStack> showWindow, std::shared_ptr<engine::Promise<>> promise,
                                      std::any additionalData) = 0;
};

// The factory of a tutorial whose constructor takes the window stack and the promise; the
// additional data (the finger template) has no use in these tutorials yet.
template <class T>
class PlainTutorialFactory : public ITutorialFactory<T> {
public:
    std::shared_ptr<T> Create(std::shared_ptr<IWindowStack> showWindow, std::shared_ptr<engine::Promise<>> promise,
                              std::any) override {
        return std::make_shared<T>(std::move(showWindow), std::move(promise));
    }
};

class ITutorialManager {
public:
    virtual ~ITutorialManager() = default;

    template <class T>
    std::shared_ptr<T> GetTutorial(std::any additionalData = {}) {
        return std::dynamic_pointer_cast<T>(GetTutorialOf(std::type_index(typeid(T)), std::move(additionalData)));
    }
    // The virtual core: a new tutorial of the class, or none.
    virtual std::shared_ptr<AbstractTutorial> GetTutorialOf(std::type_index tutorialClass, std::any additionalData) = 0;
};
