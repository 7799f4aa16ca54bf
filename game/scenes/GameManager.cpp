/*
 * Keeps at most one manager registered as the current instance and ties it to the scene-loaded
 * signal through a subscription the manager itself disposes.
 */
#include "game/scenes/GameManager.h"

#include <stdexcept>
#include <utility>

#include "game/ui/IWindowStack.h"

// Weak, so the creator's pointer decides the lifetime and Instance() gives null once it is gone.
std::weak_ptr<GameManager> GameManager::_instance;

GameManager::GameManager(Ctx ctx) : _ctx(std::move(ctx)) {}

std::shared_ptr<GameManager> GameManager::Create(Ctx ctx) {
    if (!ctx.sceneLoadedEvent) throw std::invalid_argument("GameManager::Ctx needs the scene-loaded signal");
    std::shared_ptr<GameManager> manager(new GameManager(std::move(ctx)));
    if (!_instance.expired()) {
        // A subscription made after this would never be disposed, and would outlive the manager.
        manager->Dispose();
        return manager;
    }
    _instance = manager;
    // A strong capture would let the manager's own subscription keep it alive.
    std::weak_ptr<GameManager> weak = manager;
    manager->AddDispose(manager->_ctx.sceneLoadedEvent->SubscribeWithSkip([weak](const int& index) {
        if (auto self = weak.lock()) self->OnChangedLoaded(index);
    }));
    return manager;
}

std::shared_ptr<GameManager> GameManager::Instance() { return _instance.lock(); }

void GameManager::ResetInstanceForTests() { _instance.reset(); }

void GameManager::OnChangedLoaded(int) {}
