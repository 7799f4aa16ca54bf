#pragma once
// The weapon shop, in its least form: what the window manager calls before showing it, and the play
// button that starts the level it was opened for. The cards, stats, prices and upgrades come later.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/weapon/WeaponEnums.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class UpgradeWeaponWindow : public BaseWindow {
public:
    // Run once when the shop hides by its play button, then cleared.
    std::function<void()> callbackOnHidePlay;

    // The shop opened to start a level (play mode), and the weapons it lists.
    bool _enablePlayBtn = false;
    TypeLevel _currentFilter = TypeLevel::Shootout;

    // Shown only in play mode; its click is HidePlay. Set by the builder.
    engine::Ref<BasicButton> _playBtn;

    engine::Ref<engine::Camera> _renderTextureCamera;
    engine::Ref<engine::Transform> _shop3dObjectHolder;
    bool _modelsSetUp = false;

    // Once; later calls do nothing.
    void SetupModels(engine::Ref<engine::Camera> renderTextureCamera, engine::Ref<engine::Transform> shop3dObjectHolder) {
        if (_modelsSetUp) return;
        _modelsSetUp = true;
        _renderTextureCamera = renderTextureCamera;
        _shop3dObjectHolder = shop3dObjectHolder;
    }
    // Shoot-out or sniper weapons; any other kind does nothing.
    void ToggleFilter(TypeLevel typeLevel, bool togglePlay) {
        if (typeLevel != TypeLevel::Sniper && typeLevel != TypeLevel::Shootout) return;
        _enablePlayBtn = togglePlay;
        _currentFilter = typeLevel;
    }
    void Start() override {
        BaseWindow::Start();
        if (auto* play = _playBtn.get(); play && !_playClick) {
            engine::Ref<UpgradeWeaponWindow> self(this);
            _playClick = play->onClick().Add([self] {
                if (self) self->HidePlay();
            });
            AddDispose(_playClick);
        }
    }
    // Without a level to start, the shop offers no play.
    float Show() override {
        if (auto* play = _playBtn.get()) play->gameObject().SetActive(_enablePlayBtn);
        return BaseWindow::Show();
    }
    // The play button: runs the play callback once, then hides.
    void HidePlay() {
        auto callback = std::move(callbackOnHidePlay);
        callbackOnHidePlay = nullptr;
        if (callback) callback();
        Hide();
    }

private:
    engine::DisposablePtr _playClick;
};
