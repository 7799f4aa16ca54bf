/*
 * Hands promises to the tutorial overlay, settles them and counts how often the overlay reports
 * that it was hidden.
 */
#include "game/ui/windows/TutorBlockWindow.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

class TutorBlockWindowTest : public EngineTest {
protected:
    TutorBlockWindowTest() {
        auto& go = engine::GameObject::Create("TutorBlockWindow");
        go.AddComponent<engine::RectTransform>();
        window = &go.AddComponent<TutorBlockWindow>();
        // With no show time, a test can check the hidden state right after the promise resolves,
        // without running frames.
        window->_showTime = 0.0f;
        window->OnHidden.Add([this](BaseWindow&) { ++hidden; });
        // Lets the window start before a test uses it.
        Frames(1);
    }
    TutorBlockWindow* window = nullptr;
    int hidden = 0;
};

// Each ping of a walkthrough hands the overlay the same promise: its settling hides it once.
TEST_F(TutorBlockWindowTest, APromiseHandedAgainHidesTheOverlayOnce) {
    auto promise = engine::Promise<>::Create();
    window->AddHidePromise(promise);
    window->Show();
    // With the call before Show, the same promise is now registered three times, yet only one hide
    // may follow.
    window->AddHidePromise(promise);
    window->AddHidePromise(promise);
    promise->Resolve();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(window->IsShown());
}

TEST_F(TutorBlockWindowTest, EachNewPromiseHidesTheOverlayWhenItSettles) {
    auto first = engine::Promise<>::Create();
    window->AddHidePromise(first);
    window->Show();
    first->Resolve();
    auto second = engine::Promise<>::Create();
    window->AddHidePromise(second);
    window->Show();
    // The first promise is already settled and must not hide the overlay that was shown again for
    // the second.
    EXPECT_TRUE(window->IsShown());
    second->Resolve();
    EXPECT_EQ(hidden, 2);
}

}  // namespace
