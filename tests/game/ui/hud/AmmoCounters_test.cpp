/*
 * Checks two ammunition counters by notifying a shared signal and reading the label after each
 * step. The first counter prints the signalled number against a magazine size given to Init. The
 * sniper counter takes its magazine from the signal's value at Init and then counts notifications.
 * Other tests replace, dispose or destroy a counter while its signal stays alive, to show that the
 * subscription really ends. Init has to come before the first notification that a test expects to
 * see.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Text.h"
#include "game/core/ReactiveEvent.h"
#include "game/ui/hud/AmmoController.h"
#include "game/ui/hud/AmmoUI.h"
#include "game/ui/hud/HudPrefabs.h"
#include "tests/support/EngineFixture.h"

namespace {

class AmmoCountersTest : public EngineTest {
protected:
    engine::RectTransform& Hud() {
        auto& go = engine::GameObject::Create("Hud");
        return go.AddComponent<engine::RectTransform>();
    }
    static std::string Shown(const engine::Ref<engine::Text>& label) { return label ? label->text() : "<none>"; }
};

TEST_F(AmmoCountersTest, CounterShowsEveryValueAgainstTheMagazine) {
    AmmoController& counter = BuildAmmoCounter(Hud());
    auto ammo = std::make_shared<ReactiveEvent<int>>(30);
    counter.Init(ammo, 30);
    EXPECT_EQ(Shown(counter.ammoView->ammoText), "30 / 30") << "the current value at once";
    ammo->Notify(29);
    EXPECT_EQ(Shown(counter.ammoView->ammoText), "29 / 30");
    // The same value again leaves the text alone. This counter shows the number it is told, unlike
    // the sniper one, where a repeated value is another shot.
    ammo->Notify(29);
    EXPECT_EQ(Shown(counter.ammoView->ammoText), "29 / 30");
    ammo->Notify(0);
    EXPECT_EQ(Shown(counter.ammoView->ammoText), "0 / 30");
}

TEST_F(AmmoCountersTest, ALaterInitFollowsOnlyTheNewWeapon) {
    AmmoController& counter = BuildAmmoCounter(Hud());
    auto pistol = std::make_shared<ReactiveEvent<int>>(7);
    auto rifle = std::make_shared<ReactiveEvent<int>>(30);
    counter.Init(pistol, 7);
    counter.Init(rifle, 30);
    EXPECT_EQ(Shown(counter.ammoView->ammoText), "30 / 30");
    // The test still holds the pistol's signal, so it really does fire. A subscription left over
    // from the first Init would put the 3 on the label.
    pistol->Notify(3);
    EXPECT_EQ(Shown(counter.ammoView->ammoText), "30 / 30") << "the earlier weapon's signal is no longer heard";
    rifle->Notify(12);
    EXPECT_EQ(Shown(counter.ammoView->ammoText), "12 / 30");
}

TEST_F(AmmoCountersTest, CounterDestroyedBeforeItsWeaponHearsNothingMore) {
    AmmoController& counter = BuildAmmoCounter(Hud());
    auto ammo = std::make_shared<ReactiveEvent<int>>(5);
    counter.Init(ammo, 5);
    engine::Destroy(&counter.gameObject());
    // The frame lets the destruction take effect before the signal fires.
    Frames(1);
    ammo->Notify(4);  // the counter is freed: under the sanitiser build a call into it fails here
    // The counter is gone, so there is no label to read: getting here without a failure is the
    // check.
    SUCCEED();
}

// The sniper counter counts notifications: each later one is a shot, one equal to the magazine refills.
struct SniperStep {
    // Compared with the magazine and otherwise unused: an equal value refills, a different one
    // takes away one round whatever its size.
    int notify;
    std::string shown;
};
struct SniperCase {
    std::string name;
    // Held by the signal before Init, and so both the magazine size and the first count.
    int initial;
    std::vector<SniperStep> steps;
    std::string shownAtInit;
};
void PrintTo(const SniperCase& c, std::ostream* os) { *os << c.name; }

class SniperCounterTest : public AmmoCountersTest, public ::testing::WithParamInterface<SniperCase> {};

TEST_P(SniperCounterTest, ShowsShotsLeft) {
    const SniperCase& c = GetParam();
    AmmoUI& counter = BuildSniperAmmoCounter(Hud());
    auto ammo = std::make_shared<ReactiveEvent<int>>(c.initial);
    counter.Init(ammo);
    EXPECT_EQ(Shown(counter._ammoTMP), c.shownAtInit);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        ammo->Notify(c.steps[i].notify);
        EXPECT_EQ(Shown(counter._ammoTMP), c.steps[i].shown) << "after notification " << i + 1;
    }
}

// With a magazine of 5, notifying 7 is a shot (4/5) and notifying 0 is one more (3/5), not an
// empty magazine. With a magazine of 1 the second shot stays at 0. With a magazine of 0 the
// notified 0 equals it, so it refills to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SniperCounterTest,
    ::testing::Values(SniperCase{"ShotsThenRefill", 5, {{4, "4/5"}, {3, "3/5"}, {5, "5/5"}}, "5/5"},
                      SniperCase{"ValueIsIgnoredForAShot", 5, {{7, "4/5"}, {0, "3/5"}}, "5/5"},
                      SniperCase{"NeverBelowZero", 1, {{0, "0/1"}, {0, "0/1"}}, "1/1"},
                      SniperCase{"EmptyMagazine", 0, {{0, "0/0"}}, "0/0"}),
    [](const auto& info) { return info.param.name; });

TEST_F(AmmoCountersTest, DisposedSniperCounterStopsCounting) {
    AmmoUI& counter = BuildSniperAmmoCounter(Hud());
    auto ammo = std::make_shared<ReactiveEvent<int>>(5);
    counter.Init(ammo);
    ammo->Notify(4);
    counter.Dispose();
    // Still subscribed, the counter would go down to 3/5. Disposal keeps the last count and text
    // and does not clear them.
    ammo->Notify(3);
    EXPECT_EQ(Shown(counter._ammoTMP), "4/5");
    EXPECT_EQ(counter.currentAmmo(), 4);
}

}  // namespace
