#pragma once
// The result and settings windows as the interface root holds them: built by their builders on a
// reference canvas with an event system, injected from a container that holds the shared events,
// a scripted ads manager, the presets, a save and the platform stand-in, then started (placed and
// hidden) by one frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/sdk/PlatformServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AbstractAdsManager.h"
#include "game/presets/AdsSettings.h"
#include "game/presets/GameplaySettings.h"
#include "game/presets/WeaponPresetCollection.h"
#include "game/ui/GUIManager.h"
#include "game/ui/controls/BasicButton.h"
#include "game/userdata/UserData.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace windows_test {

// An ads manager whose rewarded requests wait for the test to answer them.
class ScriptedAds : public AbstractAdsManager {
public:
    ScriptedAds() : AbstractAdsManager(nullptr) {}
    void ShowRewarded(const std::string& tag, std::function<void(bool)> onSuccess) override {
        rewarded.push_back(tag);
        pending.push_back(std::move(onSuccess));
    }
    void ShowInterstitial(const std::string& context) override { interstitials.push_back(context); }
    // Answers the oldest open request.
    void Answer(bool success) {
        ASSERT_FALSE(pending.empty()) << "no rewarded request is open";
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(success);
    }

    std::vector<std::string> rewarded;
    std::vector<std::string> interstitials;
    std::vector<std::function<void(bool)>> pending;
};

class WindowsTest : public EngineTest {
protected:
    WindowsTest() {
        uitest::MakeEventSystem();
        auto& canvasGo = engine::GameObject::Create("Canvas");
        canvas_ = &canvasGo.AddComponent<engine::RectTransform>();
        canvasGo.AddComponent<engine::Canvas>().referenceResolution = engine::Canvas::kLandscapeReference;
        Engine().screen().SetResolution(1920, 1080);

        container_->Bind(std::make_shared<GUIManager::Events>(events_));
        container_->BindAs<AbstractAdsManager>(ads_);
        container_->Bind(adsSettings_);
        container_->Bind(gameplaySettings_);
        container_->Bind(userData_);
    }
    ~WindowsTest() override {
        BasicButton::ResetAllHighlights();
        userData_->Dispose();
        ads_->Dispose();
    }

    // Injects the window as the window manager does, then runs its start step.
    template <class W>
    W& Started(W& window) {
        container_->Inject(window);
        window.InjectInnerEntities(*container_);
        Frames(1);
        return window;
    }

    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    void Click(const engine::Component& widget) { pointer_.Click(widget.gameObject()); }
    std::size_t PlatformCalls(std::string_view call) const { return platform_.log().CountCalls(call); }

    engine::RectTransform* canvas_ = nullptr;
    GUIManager::Events events_ = GUIManager::Events::Create();
    std::shared_ptr<engine::di::Container> container_ = std::make_shared<engine::di::Container>();
    std::shared_ptr<ScriptedAds> ads_ = std::make_shared<ScriptedAds>();
    std::shared_ptr<AdsSettings> adsSettings_ = std::make_shared<AdsSettings>();
    std::shared_ptr<GameplaySettings> gameplaySettings_ = std::make_shared<GameplaySettings>();
    std::shared_ptr<UserData> userData_ = UserData::Create(UserData::Ctx{
        std::make_shared<WeaponPresetCollection>(), events_.softCurrency, events_.hardCurrency, events_.skipAdCurrency,
        events_.companyLevel, events_.farmIndex, events_.rewardIndex});
    engine::sdk::PlatformServices platform_{Engine()};
    uitest::Pointer pointer_{Engine(), [this] { Frames(1); }};
};

}  // namespace windows_test
