#pragma once
// The menu's pop-up plates, in their least form: what the window manager hands them when a menu
// button opens one, kept as plain state; a plate shows when set up and its play button runs the
// on-play action and closes it. The reward rows, captions, crafting, the reward ad and the
// outside-press watch come later.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/GUIManagerEvents.h"
#include "game/items/CraftRecipe.h"
#include "game/items/ItemCount.h"
#include "game/ui/controls/BasicButton.h"

namespace engine {
class InputAction;
}
class AbstractAdsManager;
class FarmLevelCollection;
class RewardCollection;
class UserData;

class MissionPlateView : public BaseMonobehaviour {
public:
    engine::Ref<BasicButton> playBtn;
    int _currentLvl = 0;
    bool _isTutor = false;

    // What the last Setup showed.
    std::vector<ItemCount> _items;
    std::function<void()> _onPlay;
    engine::InputAction* _fireAction = nullptr;

    // Shows the plate with its reward rows; play runs the callback.
    virtual void Setup(std::vector<ItemCount> items, std::function<void()> callback, engine::InputAction* fireAction) {
        _items = std::move(items);
        _onPlay = std::move(callback);
        _fireAction = fireAction;
        WirePlayButton();
        gameObject().SetActive(true);
    }
    void Init(int level) { _currentLvl = level; }
    void SetTutor() { _isTutor = true; }
    // Closes the plate.
    void Hide() { gameObject().SetActive(false); }
    // The play button's click: the on-play action, then the plate closes.
    void Play() {
        auto onPlay = _onPlay;
        Hide();
        if (onPlay) onPlay();
    }

    void OnDestroy() override {
        if (_playClick) _playClick->Dispose();
        _playClick.reset();
        BaseMonobehaviour::OnDestroy();
    }

private:
    // One handler for the plate's life, however often it is set up.
    void WirePlayButton() {
        auto* button = playBtn.get();
        if (!button || _playClick) return;
        engine::Ref<MissionPlateView> self(this);
        _playClick = button->onClick().Add([self] {
            if (self) self->Play();
        });
    }

    engine::DisposablePtr _playClick;
};

class FarmPlateView : public MissionPlateView {
public:
    std::shared_ptr<AbstractAdsManager> _adsManager;
    GUIManagerEvents _events;
    std::shared_ptr<FarmLevelCollection> _farmLevelCollection;
    std::shared_ptr<RewardCollection> _rewardCollection;
    std::shared_ptr<UserData> _userData;
};

class RevengePlateView : public MissionPlateView {
public:
    std::shared_ptr<UserData> _userData;
    ItemCount _requiredResource;

    void Init(std::shared_ptr<UserData> userData, ItemCount requiredResource, std::vector<ItemCount> rewardItems,
              std::function<void()> onPlay, engine::InputAction* fireAction) {
        _userData = std::move(userData);
        _requiredResource = requiredResource;
        Setup(std::move(rewardItems), std::move(onPlay), fireAction);
    }
};

class ToolPlateView : public MissionPlateView {
public:
    std::shared_ptr<UserData> _userData;
    std::shared_ptr<CraftRecipe> _recipe;

    void Init(std::shared_ptr<UserData> userData, std::shared_ptr<CraftRecipe> recipe, engine::InputAction* fireAction) {
        _userData = std::move(userData);
        _recipe = recipe;
        Setup(recipe ? recipe->RequiredItems() : std::vector<ItemCount>{}, nullptr, fireAction);
    }
};
