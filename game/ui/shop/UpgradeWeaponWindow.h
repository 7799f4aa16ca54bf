#pragma once
// The weapon shop, in its least form: what the window manager calls before showing it. The cards,
// stats, prices and upgrades come later.
#include <functional>

#include "engine/core/Ref.h"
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
    // The play button: runs the play callback once, then hides.
    void HidePlay() {
        auto callback = std::move(callbackOnHidePlay);
        callbackOnHidePlay = nullptr;
        if (callback) callback();
        Hide();
    }
};
