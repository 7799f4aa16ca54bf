/*
 * Checks a settings row driven by either a button or a toggle: when it raises its type, and which
 * state it shows at that moment and afterwards. Row() builds it and records each notice; the first
 * frame after that starts it, so its widgets and start state are set before that frame.
 */
#include "game/ui/windows/UISetting.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class UISettingTest : public EngineTest {
protected:
    // The widgets go on the row's own object. A test that needs the button elsewhere passes false
    // and assigns it before the first frame.
    UISetting& Row(TypeUserSetting type, bool withButton, bool withToggle) {
        GameObject& go = GameObject::Create("Row");
        auto& row = go.AddComponent<UISetting>();
        row._typeUserSetting = type;
        if (withButton) row._indicatorButton = &go.AddComponent<engine::Button>();
        if (withToggle) row._indicatorToggle = &go.AddComponent<engine::Toggle>();
        handle_ = row.OnSettingClick.Add([this, &row](TypeUserSetting t) {
            heard_.push_back(t);
            enabledWhenHeard_.push_back(row.isEnabled());
        });
        return row;
    }

    engine::DisposablePtr handle_;
    std::vector<TypeUserSetting> heard_;
    // The row's state at the moment of each notice, which tells whether it flips before or after
    // raising.
    std::vector<bool> enabledWhenHeard_;
};

TEST_F(UISettingTest, AButtonRaisesItsTypeThenShowsTheOppositeState) {
    UISetting& row = Row(TypeUserSetting::Vibro, true, false);
    row.TurnSetting(true);
    Frames(1);
    ASSERT_TRUE(row._indicatorButton->Click());
    EXPECT_EQ(heard_, std::vector<TypeUserSetting>{TypeUserSetting::Vibro});
    // The listener still saw the old state, true; the row flips to false only after the notice.
    EXPECT_EQ(enabledWhenHeard_, std::vector<bool>{true});
    EXPECT_FALSE(row.isEnabled());
    ASSERT_TRUE(row._indicatorButton->Click());
    EXPECT_TRUE(row.isEnabled());
    EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(UISettingTest, AToggleStartsAtItsStateAndRaisesOnEveryChange) {
    UISetting& row = Row(TypeUserSetting::Sound, false, true);
    // Changed silently before the row starts, so the row has to read its state from the toggle.
    row._indicatorToggle->SetIsOnWithoutNotify(false);
    Frames(1);
    EXPECT_FALSE(row.isEnabled());
    row._indicatorToggle->SetIsOn(true);
    EXPECT_EQ(heard_, std::vector<TypeUserSetting>{TypeUserSetting::Sound});
    EXPECT_TRUE(row.isEnabled());
}

TEST_F(UISettingTest, TurnSettingMovesTheToggleWithoutRaising) {
    UISetting& row = Row(TypeUserSetting::Effect, false, true);
    Frames(1);
    row.TurnSetting(false);
    EXPECT_FALSE(row._indicatorToggle->isOn());
    row.TurnSetting(true);
    EXPECT_TRUE(row._indicatorToggle->isOn());
    EXPECT_TRUE(heard_.empty());
}

TEST_F(UISettingTest, ARowDestroyedBeforeItsButtonLeavesTheButtonHarmless) {
    UISetting& row = Row(TypeUserSetting::Vibro, false, false);
    GameObject& buttonObject = GameObject::Create("Button");
    auto& button = buttonObject.AddComponent<engine::Button>();
    // The button sits on its own object and so outlives the row.
    row._indicatorButton = &button;
    Frames(1);
    engine::DestroyImmediate(&row.gameObject());
    // The row must take its listener off the button when destroyed, or the next click would call
    // into a dead row.
    EXPECT_EQ(button.onClick.Count(), 0u);
    EXPECT_TRUE(button.Click());
    EXPECT_TRUE(heard_.empty());
}

}  // namespace
