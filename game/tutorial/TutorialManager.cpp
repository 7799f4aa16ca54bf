/*
 * Turns a request for a tutorial class into a new tutorial and records its type in the save once
 * its promise resolves. The constructor binds a factory per class and stores a type-erased lookup
 * for it; GetTutorialOf finds the lookup by type index, lets the factory build the tutorial, then
 * asks the save whether it may be handed out. Disposal clears the lookups and the context.
 */
#include "game/tutorial/TutorialManager.h"

#include <fmt/format.h>

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "game/tutorial/LevelTutorials.h"
#include "game/tutorial/MenuTutorials.h"
#include "game/userdata/UserData.h"

namespace {
// Makes a readable class name for the log: a demangled "game::InputTutorial" becomes
// "InputTutorial". If demangling fails, the raw type name is used.
std::string ClassName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is released with free; a null result
    // is harmless here.
    std::free(demangled);
    // The log names the class as the game does, without a namespace.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}
}  // namespace

TutorialManager::TutorialManager(Ctx ctx) : _ctx(std::move(ctx)) {
    if (!_ctx.container) throw std::invalid_argument("TutorialManager: no container to register the factories in");
    if (!_ctx.userData) throw std::invalid_argument("TutorialManager: no user data to keep the passed tutorials in");
    RegisterFactory<FirstStartTutorial, FirstStartTutorialFactory>();
    RegisterFactory<InputTutorial, InputTutorialFactory>();
    RegisterFactory<SecondInputTutorial, SecondInputTutorialFactory>();
    RegisterFactory<BuyWeaponTutorial, BuyWeaponTutorialFactory>();
    RegisterFactory<CompanyBtnTutorial, CompanyBtnTutorialFactory>();
    RegisterFactory<FarmBtnTutorial, FarmBtnTutorialFactory>();
    RegisterFactory<FarmBtnTutorialSecond, FarmBtnTutorialSecondFactory>();
    RegisterFactory<GrenadeTutorial, GrenadeTutorialFactory>();
    RegisterFactory<MedKitTutorial, MedKitTutorialFactory>();
}

template <class T, class Factory>
void TutorialManager::RegisterFactory() {
    _ctx.container->BindAs<ITutorialFactory<T>>(std::make_shared<Factory>());
    // The lambda carries T in its code and captures nothing; the container comes in with the call,
    // so a stored lookup does not keep it alive.
    _lookups[std::type_index(typeid(T))] = [](engine::di::Container& container, std::shared_ptr<IWindowStack> windows,
                                              std::shared_ptr<engine::Promise<>> promise,
                                              std::any data) -> Made {
        auto factory = container.TryResolve<ITutorialFactory<T>>();
        // Tells a missing factory apart from a factory that returned no tutorial; the two cases
        // are logged differently.
        if (!factory) return {false, nullptr};
        return {true, factory->Create(std::move(windows), std::move(promise), std::move(data))};
    };
}

std::shared_ptr<AbstractTutorial> TutorialManager::GetTutorialOf(std::type_index tutorialClass, std::any additionalData) {
    // 1.
    if (TurnOffTutorial) return nullptr;
    // After disposal the context is empty, so the request has to stop before the container or the
    // save is used.
    if (isDisposed()) return nullptr;
    // 2.
    // 3.
    auto promise = engine::Promise<>::Create();
    auto lookup = _lookups.find(tutorialClass);
    Made made;
    if (lookup != _lookups.end() && !_ctx.container->isDisposed())
        made = lookup->second(*_ctx.container, _ctx.guiManager, promise, std::move(additionalData));
    if (!made.hasFactory) {
        engine::Log::Info(fmt::format("[TutorialManager] no factory type {0}", ClassName(tutorialClass)));
        return nullptr;
    }
    // 4.
    const auto& tutorial = made.tutorial;
    // The type is known only from a built tutorial, so one is made even when its type has been
    // passed, and it is then dropped.
    if (tutorial && !_ctx.userData->TutorPassed(tutorial->typeTutorial())) {
        // The promise may outlive the manager; a weak reference keeps it from holding the save
        // alive, and a save already disposed is not written.
        std::weak_ptr<UserData> weakUser = _ctx.userData;
        const TypeTutorial type = tutorial->typeTutorial();
        promise->Then([weakUser, type] {
            auto user = weakUser.lock();
            if (user && !user->isDisposed()) user->SaveTutorStep(type);
        });
        return tutorial;
    }
    // 5.
    engine::Log::Info(fmt::format("[TutorialManager] no tutorial from factory {0}", ClassName(tutorialClass)));
    return nullptr;
}

void TutorialManager::OnDispose() {
    // The window manager holds this manager: letting go of it (and of the container that binds
    // both) is what lets the two be freed.
    _lookups.clear();
    _ctx = Ctx{};
    BaseDisposable::OnDispose();
}
