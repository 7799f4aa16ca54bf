/*
 * Checks the weapon picker of the HUD against a small arsenal of two weapons built in memory. The
 * fixture sets known upgrade values, builds the dropdown under a bare HUD object and records each
 * announced index in selected_. Tests then call Construct, which lists the weapons and picks the
 * first, and compare the announced indices and the stat lines with literal text. Both sides are
 * read from the same picker, so Construct has to come before a pick or a look at the lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/HudPrefabs.h"
#include "game/ui/hud/TestDropDownView.h"
#include "tests/game/userdata/UserDataFixture.h"

namespace {

using userdata_test::MakeCollection;

class TestDropDownViewTest : public userdata_test::UserDataTest {
protected:
    TestDropDownViewTest() {
        weapons_ = MakeCollection({
            {WeaponType::Revolver, TypeLevel::Shootout, {UpgradeType::Damage, UpgradeType::FireRate}},
            {WeaponType::AK47, TypeLevel::Shootout,
             {UpgradeType::Damage, UpgradeType::MagazineCapacity, UpgradeType::ReloadTime}},
        });
        // One level each, with values a player would read.
        auto& revolver = *weapons_->_weaponPreset[0];
        // The index into weaponUpgradesPresets follows the order of the upgrade types given above,
        // so [1] is the fire rate here but the magazine capacity for the rifle below.
        revolver.weaponUpgradesPresets[0]->levelValues[0].value = 12.5f;
        revolver.weaponUpgradesPresets[1]->levelValues[0].value = 2.0f;
        auto& rifle = *weapons_->_weaponPreset[1];
        rifle.weaponUpgradesPresets[0]->levelValues[0].value = 30.0f;
        rifle.weaponUpgradesPresets[1]->levelValues[0].value = 30.0f;
        rifle.weaponUpgradesPresets[2]->levelValues[0].value = 1.75f;
        userData_ = Make();
        auto& hud = engine::GameObject::Create("Hud").AddComponent<engine::RectTransform>();
        picker_ = &BuildTestDropDown(hud);
        // Subscribed before Construct runs, so the pick that Construct makes itself is recorded
        // too: selected_ is {0} right after it.
        heard_ = picker_->OnSelectedWeaponWithId->SubscribeWithSkip([this](const int& i) { selected_.push_back(i); });
    }
    ~TestDropDownViewTest() override {
        // The callback captures this fixture, so the subscription ends before the members it
        // writes to are destroyed.
        heard_->Dispose();
        userData_->Dispose();
    }

    // Reads the lines from the live children on each call, in child order, and passes over
    // children without a TestStatView.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (engine::Transform* child : picker_->testStatsParent->children())
            if (auto* view = child->gameObject().GetComponent<TestStatView>()) lines.push_back(view->tmp->text());
        return lines;
    }

    std::shared_ptr<UserData> userData_;
    TestDropDownView* picker_ = nullptr;
    std::vector<int> selected_;
    engine::DisposablePtr heard_;
};

TEST_F(TestDropDownViewTest, StatFieldsFollowTheRecordsDeclarationOrder) {
    std::vector<std::string_view> names;
    for (const WeaponStatField& f : kWeaponStatFields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"damage", "fireRate", "magazineCapacity", "bulletCountPerShot",
                                                    "reloadTime", "recoilPower", "criticalMultiplier"}));
}

TEST_F(TestDropDownViewTest, ConstructListsTheArsenalAndShowsTheFirstWeapon) {
    picker_->Construct(weapons_, userData_);
    EXPECT_EQ(picker_->_dropdown->options(), (std::vector<std::string>{"Revolver", "AK47"}));
    EXPECT_EQ(selected_, (std::vector<int>{0}));
    // There is a line for each stat field, not for each upgrade: the revolver has only damage and
    // fire rate, so the other five read 0. Whole floats print without decimals, 2.0f as "2".
    EXPECT_EQ(Lines(), (std::vector<std::string>{"damage: 12.5", "fireRate: 2", "magazineCapacity: 0",
                                                 "bulletCountPerShot: 0", "reloadTime: 0", "recoilPower: 0",
                                                 "criticalMultiplier: 0"}));
}

TEST_F(TestDropDownViewTest, PickingAWeaponAnnouncesItAndReplacesTheLines) {
    picker_->Construct(weapons_, userData_);
    picker_->_dropdown->SetValue(1);
    EXPECT_EQ(selected_, (std::vector<int>{0, 1}));
    const std::vector<std::string> rifle = {"damage: 30",     "fireRate: 0",    "magazineCapacity: 30",
                                            "bulletCountPerShot: 0", "reloadTime: 1.75", "recoilPower: 0",
                                            "criticalMultiplier: 0"};
    EXPECT_EQ(Lines(), rifle) << "the old lines are gone at once";
    Frames(1);
    EXPECT_EQ(Lines(), rifle);
    // Counts the children themselves, including ones Lines() would pass over, so leftovers of the
    // revolver's seven lines would show up here as more than 7.
    EXPECT_EQ(picker_->testStatsParent->childCount(), 7);
}

TEST_F(TestDropDownViewTest, AnIndexPastTheArsenalIsRefusedWithAMessage) {
    picker_->Construct(weapons_, userData_);
    try {
        picker_->SelectWithId(5);
        FAIL() << "no weapon 5";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "TestDropDownView: no weapon preset at index 5 of 2 in the collection");
    }
    // The index is announced before the lookup throws, so a listener hears 5 although no weapon
    // was shown.
    EXPECT_EQ(selected_, (std::vector<int>{0, 5})) << "announced first, as the range expects";
    EXPECT_EQ(Lines().size(), 7u) << "the shown lines stay";
}

}  // namespace
