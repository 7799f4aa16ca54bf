#pragma once
// Hands out the tutorials. Each tutorial class has a factory registered in the container; a
// request makes a new tutorial with a new promise, but only while the save says its type is not
// passed, and the promise's resolution saves the type as passed (once, however often the tutorial
// completes). Every request makes a new tutorial: two requests for a type not yet passed give two
// tutorials, and whichever completes first saves it.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "game/core/BaseDisposable.h"
#include "game/tutorial/ITutorialManager.h"

namespace engine::di {
class Container;
}
class UserData;

class TutorialManager final : public BaseDisposable, public ITutorialManager {
public:
    struct Ctx {
        std::shared_ptr<IWindowStack> guiManager;  // the window stack the tutorials show their windows on
        std::shared_ptr<engine::di::Container> container;
        std::shared_ptr<UserData> userData;
    };

    // Registers the nine factories in the container. Throws std::invalid_argument without a
    // container or a save, and engine::di::ResolveError when a factory is bound there already.
    explicit TutorialManager(Ctx ctx);

    // When set, no tutorial is handed out.
    bool TurnOffTutorial = false;

    std::shared_ptr<AbstractTutorial> GetTutorialOf(std::type_index tutorialClass, std::any additionalData) override;

    const Ctx& ctx() const { return _ctx; }

protected:
    // Lets go of the window stack, the container and the save; later requests answer none.
    void OnDispose() override;

private:
    struct Made {
        bool hasFactory = false;
        std::shared_ptr<AbstractTutorial> tutorial;  // none when the factory made none
    };
    using Make = std::function<Made(engine::di::Container&, std::shared_ptr<IWindowStack>,
                                    std::shared_ptr<engine::Promise<>>, std::any)>;

    template <class T, class Factory>
    void RegisterFactory();

    Ctx _ctx;
    // Per tutorial class, how to ask the container for its factory.
    std::unordered_map<std::type_index, Make> _lookups;
};
