#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using engine::EventSystem;
using engine::GameObject;
using engine::PointerEventData;
using engine::RaycastResult;
using engine::Vector2;

namespace {

std::vector<std::string> Names(const std::vector<RaycastResult>& results) {
    std::vector<std::string> names;
    for (const auto& r : results) names.push_back(r.gameObject ? r.gameObject->name() : "<gone>");
    return names;
}

class EventSystemTest : public EngineTest {
protected:
    std::vector<std::string> HitsAt(EventSystem& es, Vector2 point) {
        PointerEventData data(&es);
        data.position = point;
        es.RaycastAll(data, results_);
        return Names(results_);
    }
    std::vector<RaycastResult> results_;
};

TEST_F(EventSystemTest, CurrentIsTheMostRecentlyEnabledLiveOne) {
    EXPECT_EQ(EventSystem::current(), nullptr);
    auto& first = uitest::MakeEventSystem("first");
    auto& second = uitest::MakeEventSystem("second");
    EXPECT_EQ(EventSystem::current(), &second);

    second.gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::current(), &first);
    second.gameObject().SetActive(true);
    EXPECT_EQ(EventSystem::current(), &second) << "re-enabling makes it the most recent again";

    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(EventSystem::current(), &first);

    engine::Destroy(&first.gameObject());
    EXPECT_EQ(EventSystem::current(), &second) << "one marked for destruction is no longer current";
    engine::Destroy(&second.gameObject());
    Frames(1);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(EventSystemTest, RaycastAllListsWhatIsUnderThePointTopmostFirst) {
    auto& es = uitest::MakeEventSystem();
    // All centred on (100, 100); later in hierarchy order draws on top.
    auto& window = uitest::Element("window", {{100, 100}, {200, 200}});
    uitest::Element("button", {{0, 0}, {50, 50}}, &window);
    uitest::Element("label", {{0, 0}, {10, 10}}, &window).GetComponent<engine::Graphic>()->raycastTarget = false;
    uitest::Element("badge", {{60, 60}, {20, 20}}, &window);  // off to the side, at (160, 160)
    auto& hidden = uitest::Element("hidden", {{0, 0}, {50, 50}}, &window);
    hidden.SetActive(false);
    uitest::Element("switchedOff", {{0, 0}, {50, 50}}, &window).GetComponent<engine::Graphic>()->SetEnabled(false);
    engine::Destroy(uitest::Element("dying", {{0, 0}, {50, 50}}, &window));
    auto& rectOnly = GameObject::Create("rectOnly");  // a rectangle without a graphic is not drawn
    uitest::AddRect(rectOnly, {{100, 100}, {200, 200}});
    auto& hud = uitest::Element("hud", {{100, 100}, {300, 300}});
    engine::DontDestroyOnLoad(uitest::Element("persistentToast", {{100, 100}, {40, 40}}));
    uitest::Element("popup", {{100, 100}, {80, 80}});

    EXPECT_EQ(HitsAt(es, {100, 100}),
              (std::vector<std::string>{"persistentToast", "popup", "hud", "button", "window"}));
    EXPECT_EQ(HitsAt(es, {160, 160}), (std::vector<std::string>{"hud", "badge", "window"}));
    EXPECT_EQ(HitsAt(es, {500, 500}), (std::vector<std::string>{})) << "the list is cleared, not appended to";

    HitsAt(es, {100, 100});
    for (std::size_t i = 0; i < results_.size(); ++i) {
        EXPECT_EQ(results_[i].index, static_cast<int>(i));
        EXPECT_EQ(results_[i].screenPosition, Vector2(100, 100));
    }
    EXPECT_EQ(results_.back().gameObject->layer(), 5) << "a result carries the object, and so its layer";

    hidden.SetActive(true);
    hud.SetActive(false);
    EXPECT_EQ(HitsAt(es, {100, 100}),
              (std::vector<std::string>{"persistentToast", "popup", "hidden", "button", "window"}));
}

TEST_F(EventSystemTest, AKeptResultReadsAsGoneOnceItsObjectIsDestroyed) {
    auto& es = uitest::MakeEventSystem();
    auto& button = uitest::Element("button", {{50, 50}, {20, 20}});
    HitsAt(es, {50, 50});
    ASSERT_EQ(results_.size(), 1u);
    engine::Destroy(button);
    Frames(1);
    EXPECT_FALSE(results_[0].gameObject);
}

TEST_F(EventSystemTest, PointerOverGameObjectUsesTheInputPointer) {
    auto& es = uitest::MakeEventSystem();
    uitest::Element("button", {{50, 50}, {20, 20}});
    EXPECT_FALSE(es.IsPointerOverGameObject()) << "no pointer device";
    Engine().input().SetPointerPosition(Vector2(52, 48));
    EXPECT_TRUE(es.IsPointerOverGameObject());
    Engine().input().SetPointerPosition(Vector2(70, 48));
    EXPECT_FALSE(es.IsPointerOverGameObject());
}

TEST_F(EventSystemTest, AnEventRecordForgetsADestroyedEventSystem) {
    auto& es = uitest::MakeEventSystem();
    PointerEventData data(&es);
    EXPECT_EQ(data.eventSystem(), &es);
    engine::Destroy(es.gameObject());
    Frames(1);
    EXPECT_EQ(data.eventSystem(), nullptr);
}

}  // namespace
