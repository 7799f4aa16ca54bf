#pragma once
// The window manager: the root of the interface. It owns the interface root, queues the modal
// windows so that exactly one of them is the active window at a time, switches the canvases when a
// scene has loaded, shows and hides the loading background, wires the menu buttons and starts the
// first menu walkthroughs. Made once by the bootstrap and kept for the whole run.
//
// The queue: a window waits in _stackWindows until every window before it has been shown and
// hidden; each window's hidden notification shows the next one before onWindowHidden goes out.
// A window shown over the active one (ShowWindowOver, ShowTutorialOver) leaves the queue alone.
//
// Lifetime: every handler it puts on a window, a button or a signal is registered with it, so
// disposing it (or dropping it undisposed) removes them all.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/BaseDisposable.h"
#include "game/core/GUIManagerEvents.h"
#include "game/items/ItemCount.h"
#include "game/ui/IWindowStack.h"

namespace engine::di {
class Container;
}
class AbstractAdsManager;
class BaseWindow;
class BasicButton;
class CompanyLevelCollection;
class FarmLevelCollection;
class GUIView;
class ISceneLoader;
class ITutorialManager;
class PlayerInputActions;
class RecipeCollection;
class RewardCollection;
class UpgradeWeaponWindow;
class UserData;
struct TutorialPreset;

class GUIManager : public BaseDisposable, public IWindowStack {
public:
    using Events = GUIManagerEvents;

    struct Ctx {
        engine::Ref<GUIView> view;
        std::shared_ptr<engine::di::Container> globalContainer;
        std::shared_ptr<AbstractAdsManager> adsManager;
    };

    enum class TypeCanvas : int { None = 0, Meta = 1, Gameplay = 2, SniperGameplay = 3, TestWeapon = 4 };

    // From this campaign level on the campaign button is gone; past it the revenge button too.
    static constexpr int kLevelLimit = 30;
    static constexpr int kRevengeLevelIndex = 29;  // the revenge plate pays campaign level 30's rewards
    // Up to this campaign level a plate pays the level's soft reward only.
    static constexpr int kSoftOnlyRewardLevel = 6;

    // Stores the context and runs Init.
    explicit GUIManager(Ctx ctx);
    ~GUIManager() override;

    // Field injection: the save, the tutorials and the collections, then ConstructEvents with the
    // container's shared events.
    void Inject(engine::di::Container& container);
    void ConstructEvents(const Events& events);

    // IWindowStack.
    bool IsAnyActiveWindow() const override;
    void ShowWindowOf(WindowTypeTest isA, bool insert, bool forceShow) override;
    void ShowWindowOverOf(WindowTypeTest isA) override;
    engine::Ref<TutorBlockWindow> ShowTutorialOverOf(WindowTypeTest isA,
                                                     std::shared_ptr<engine::Promise<>> callback) override;
    engine::Ref<BaseWindow> GetWindowOf(WindowTypeTest isA) override;

    template <class T>
    void ForceWindow() {
        ForceWindowOf(&IsA<T>);
    }
    template <class T>
    bool WindowInStack() const {
        return WindowInStackOf(&IsA<T>);
    }
    void ForceWindowOf(WindowTypeTest isA);
    bool WindowInStackOf(WindowTypeTest isA) const override;

    // Runs on every window's hidden notification: shows the queue's front when the hidden window
    // was the active one (or none is active).
    void ShowNextWindow(BaseWindow* baseWindow);
    void ClearStackWindows();
    // Loads the scene of the current campaign level's type.
    void LoadCompany();
    void OnSceneLoaded(int index);
    void ChangeCanvas(TypeCanvas type);
    void TryTriggerMetaTutorial();
    void ToggleBackGround(bool show);
    void SetCompanyProgress(int level);

    // A plate's rewards for campaign level `level`: the soft entry of `levelRewards` alone up to
    // level 6, past it the reward pattern first.
    static std::vector<ItemCount> PlateRewards(const std::vector<ItemCount>& levelRewards, int level,
                                               const std::vector<ItemCount>* pattern);

    // Tests read them.
    const std::vector<engine::Ref<BaseWindow>>& stackWindows() const { return _stackWindows; }
    const engine::Ref<BaseWindow>& activeWindow() const { return _activeWindow; }
    bool backgroundActive() const { return _backgroundActive; }
    const Events& events() const { return _events; }
    PlayerInputActions* inputActions() const { return _inputActions.get(); }

protected:
    void OnDispose() override;

private:
    void Init();
    void Subscribe();
    void WireMenuButtons();
    void OnClick(const engine::Ref<BasicButton>& button, std::function<void()> action);
    void ApplyLevelLimits(int level);
    int CompanyLevel() const;
    ISceneLoader* SceneLoader() const;
    void LoadGameplay();
    void LoadSniper();
    void LoadBossFight();
    void LoadTestWeaponScene();
    void OpenMissionPlate();
    void OpenToolPlate();
    void OpenFarmPlate();
    void OpenRevengePlate();

    Ctx _ctx;
    Events _events;
    std::vector<engine::Ref<BaseWindow>> _stackWindows;
    engine::Ref<BaseWindow> _activeWindow;
    bool _backgroundActive = false;
    std::shared_ptr<engine::Tween> _backgroundFadeTween;
    bool _isAimed = false;
    bool _eventsConstructed = false;
    engine::Ref<UpgradeWeaponWindow> _upgradeWeaponWindow;
    std::shared_ptr<PlayerInputActions> _inputActions;

    // Supplied by the container.
    std::shared_ptr<UserData> _userData;
    std::shared_ptr<TutorialPreset> _tutorialPreset;
    std::shared_ptr<ITutorialManager> _tutorialManager;
    std::shared_ptr<CompanyLevelCollection> _companyLevelCollection;
    std::shared_ptr<FarmLevelCollection> _farmLevelCollection;
    std::shared_ptr<RecipeCollection> _recipeCollection;
    std::shared_ptr<RewardCollection> _rewardCollection;
};
