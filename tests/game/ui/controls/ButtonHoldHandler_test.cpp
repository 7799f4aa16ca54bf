/*
 * Drives a button through the pointer and checks what a hold handler raises on a shared bool
 * signal: true on the press, false on the release and false again when the game ends. The fixture
 * owns the button and the signals and records raised values in order. Each handler hooks in by
 * adding two entries to the button's event trigger. Since the button outlives the handlers, the
 * later tests check that disposing or initialising again leaves no entries or subscriptions
 * behind.
 */
#include "game/ui/controls/ButtonHoldHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/EventTrigger.h"
#include "game/core/ReactiveEvent.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "tests/game/ui/controls/ControlsFixture.h"

namespace {

// The sniper fire button: a standard button widget, which the handler gives an event trigger.
class ButtonHoldHandlerTest : public ControlsTest {
protected:
    ButtonHoldHandlerTest() {
        button_ = &BuildBasicButton(*canvas_, "SniperFireButton", {}, {200, 200});
        // Subscribed before a handler exists, so raised_ holds everything a handler raises from
        // its first press on.
        onReadyShoot_->SubscribeWithSkip([this](const bool& v) { raised_.push_back(v); });
    }
    std::shared_ptr<ButtonHoldHandler> MakeHandler() {
        auto handler = std::make_shared<ButtonHoldHandler>();
        handler->Init(button_->Button(), onReadyShoot_, std::make_shared<ReactiveEvent<bool>>(), endGame_);
        return handler;
    }
    // Looked up on each call, because the trigger is added by a handler's Init and is not there
    // when the fixture is built.
    engine::EventTrigger* Trigger() const { return button_->GetComponent<engine::EventTrigger>(); }

    BasicButton* button_ = nullptr;
    std::shared_ptr<ReactiveEvent<bool>> onReadyShoot_ = std::make_shared<ReactiveEvent<bool>>();
    std::shared_ptr<ReactiveEvent<>> endGame_ = std::make_shared<ReactiveEvent<>>();
    std::vector<bool> raised_;
};

TEST_F(ButtonHoldHandlerTest, ReadyWhileHeldAndNotOnceTheGameEnds) {
    auto handler = MakeHandler();
    ASSERT_NE(Trigger(), nullptr) << "added to the button";
    pointer_.Press(uitest::Pointer::At(button_->gameObject()));
    EXPECT_EQ(raised_, std::vector<bool>{true});
    pointer_.Release();
    EXPECT_EQ(raised_, (std::vector<bool>{true, false}));
    endGame_->Notify();
    // The end of the game raises false even though the last value was already false; repeated
    // values are not swallowed.
    EXPECT_EQ(raised_, (std::vector<bool>{true, false, false}));
    handler->Dispose();
}

TEST_F(ButtonHoldHandlerTest, DisposingTakesItsEntriesOffTheButton) {
    auto first = MakeHandler();
    first->Dispose();
    // Dispose removes the entries but leaves the trigger component on the button, so the next
    // handler can use it again.
    EXPECT_EQ(Trigger()->entryCount(), 0u);
    auto second = MakeHandler();  // the next sniper level
    EXPECT_EQ(Trigger()->entryCount(), 2u);

    pointer_.Click(button_->gameObject());
    // With the first handler's entries still in place, one click would raise four values instead
    // of two.
    EXPECT_EQ(raised_, (std::vector<bool>{true, false})) << "one press, one release: the first level's entries are gone";
    endGame_->Notify();
    EXPECT_EQ(raised_.size(), 3u) << "only the live handler hides the button";
    second->Dispose();
    endGame_->Notify();
    EXPECT_EQ(raised_.size(), 3u);
}

TEST_F(ButtonHoldHandlerTest, ASecondInitReplacesTheFirst) {
    auto handler = MakeHandler();
    // Called without a Dispose in between. Two entries, not four, and a single false at the end of
    // the game show that the first Init's entries and subscription were dropped. The third
    // argument may be null.
    handler->Init(button_->Button(), onReadyShoot_, nullptr, endGame_);
    EXPECT_EQ(Trigger()->entryCount(), 2u);
    endGame_->Notify();
    EXPECT_EQ(raised_, std::vector<bool>{false});
    handler->Dispose();
}

TEST_F(ButtonHoldHandlerTest, TheEntriesDoNotKeepAGoneLevelsSignal) {
    auto handler = MakeHandler();
    // A weak pointer watches the signal without owning it. Once the fixture and the handler give
    // up their shares, an entry that held a strong pointer would be the only thing keeping it
    // alive.
    std::weak_ptr<ReactiveEvent<bool>> signal = onReadyShoot_;
    onReadyShoot_.reset();
    handler->_onReadyShoot.reset();
    EXPECT_TRUE(signal.expired());
    pointer_.Click(button_->gameObject());  // nothing to raise, nothing thrown
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    handler->Dispose();
}

}  // namespace
