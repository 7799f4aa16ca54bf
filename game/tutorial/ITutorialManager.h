#pragma once
// The tutorials as their callers see them: a request for a tutorial class answers a new tutorial,
// or none when its type is passed or switched off. This is the least form, as far as the window
// manager's menu walkthroughs need it; the manager itself and the walkthrough steps come later.
#include <any>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "game/core/BaseDisposable.h"
#include "game/enums/TypeTutorial.h"

class AbstractTutorial : public BaseDisposable {
public:
    virtual TypeTutorial typeTutorial() const = 0;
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
