#pragma once

// A small service beside the scene loader that listens to the shared scene-loaded signal. The first
// one created is the instance; a second one disposes itself at once and stays off the signal. The
// instance is held weakly: it reads as none once the manager's memory is gone.

#include <memory>

#include "game/core/BaseDisposable.h"
#include "game/ui/GUIManager.h"

class IWindowStack;

class GameManager final : public BaseDisposable {
public:
    struct Ctx {
        std::shared_ptr<IWindowStack> windowStack;
        GUIManager::Events::Signal<int> sceneLoadedEvent;  // the shared sceneLoadedEvent
    };

    // The new manager, which is disposed already when an instance exists. Throws
    // std::invalid_argument without the scene-loaded signal.
    static std::shared_ptr<GameManager> Create(Ctx ctx);

    static std::shared_ptr<GameManager> Instance();
    // Tests only: forget the instance so the next manager becomes it.
    static void ResetInstanceForTests();

    // Nothing to do on a scene change yet.
    void OnChangedLoaded(int index);

    const Ctx& ctx() const { return _ctx; }

private:
    explicit GameManager(Ctx ctx);

    Ctx _ctx;
    static std::weak_ptr<GameManager> _instance;
};
