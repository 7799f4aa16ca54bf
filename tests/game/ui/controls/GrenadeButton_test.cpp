/*
 * Checks that using the grenade raises true on the use signal only once that signal has been
 * assigned to the field, as Init does not store what it is given, and that the button's touch
 * state follows OffButton.
 */
#include "game/ui/controls/GrenadeButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/ReactiveEvent.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "tests/game/ui/controls/ControlsFixture.h"

namespace {

class GrenadeButtonTest : public ControlsTest {};

TEST_F(GrenadeButtonTest, InitKeepsNoSignalSoOnlyAUseSignalSetByHandIsRaised) {
    BasicButton& button = BuildBasicButton(*canvas_, "GrenadeButton", {}, {160, 160});
    auto& grenade = button.gameObject().AddComponent<GrenadeButton>();
    grenade._button = &button;
    auto use = std::make_shared<ReactiveEvent<bool>>(false);
    std::vector<bool> raised;
    // The signal starts at false, but the subscription skips that value, so raised stays empty
    // until a real raise.
    use->SubscribeWithSkip([&](const bool& v) { raised.push_back(v); });

    grenade.Init(use, std::make_shared<ReactiveEvent<bool>>(false));
    grenade.UseGrenade();
    EXPECT_TRUE(raised.empty());
    grenade._onUseGrenade = use;
    grenade.UseGrenade();
    EXPECT_EQ(raised, std::vector<bool>{true});

    // The argument is the touchable state to set: false blocks touches and true allows them again.
    grenade.OffButton(false);
    EXPECT_FALSE(button.Touchable());
    grenade.OffButton(true);
    EXPECT_TRUE(button.Touchable());
}

}  // namespace
