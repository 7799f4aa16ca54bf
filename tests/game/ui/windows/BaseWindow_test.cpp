/*
 * Pins down the life cycle of a window: placed and hidden by its start step, slid in by Show, slid
 * out by Hide, and cleaned up on destruction. The fixture builds a window whose hooks and
 * notifications all write into one shared log, so a test can compare the exact order of events as
 * well as the panel's position and the window's flags. Show and Hide begin the work and, when the
 * show time is above zero, the frames that follow finish it. Tests therefore clear the log between
 * phases and run enough frames to outlast the slide.
 */
#include "game/ui/windows/BaseWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// A window that records the order of its hooks and notifications.
class RecordingWindow : public BaseWindow {
public:
    // Null until the fixture sets it; Note then drops the entry, so a hook that runs earlier does
    // no harm.
    std::vector<std::string>* log = nullptr;
    void Prepare() override { Note("Prepare"); }
    void UpdateAfterShow() override { Note("UpdateAfterShow"); }
    void Note(const std::string& s) {
        if (log) log->push_back(s);
    }
};

class BaseWindowTest : public EngineTest {
protected:
    // A window on a canvas with a 400-high panel at (0, 100), started (placed and hidden).
    RecordingWindow& MakeWindow(float showTime, bool withCloseButton = false) {
        auto& canvasGo = GameObject::Create("Canvas");
        canvasGo.AddComponent<RectTransform>();
        canvasGo.AddComponent<engine::Canvas>().referenceResolution = engine::Canvas::kLandscapeReference;
        auto& windowGo = GameObject::Create("Window", &canvasGo.transform());
        // Stretched over the whole canvas; the panel below is what moves, while this object is
        // what gets switched on and off.
        windowGo.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
        auto& panelGo = GameObject::Create("Panel", &windowGo.transform());
        auto& panel = panelGo.AddComponent<RectTransform>();
        // The height decides how far the panel drops when hidden: 100 - 400 = -300, the value the
        // tests expect.
        panel.SetSizeDelta({600, 400});
        panel.SetAnchoredPosition({0, 100});
        auto& window = windowGo.AddComponent<RecordingWindow>();
        window._mainView = &panel;
        window._showTime = showTime;
        if (withCloseButton) window._closeButton = &BuildBasicButton(panel, "CloseButton", {250, 150}, {80, 80});
        window.log = &log;
        // The state of the object goes into the logged text, so a notification raised at the wrong
        // moment makes the comparison of the log fail, not only one that is missing.
        window.OnShow.Add([this](BaseWindow& w) { log.push_back(w.gameObject().activeSelf() ? "OnShow" : "OnShow inactive"); });
        window.OnHideStart.Add([this](BaseWindow&) { log.push_back("OnHideStart"); });
        window.OnHidden.Add([this](BaseWindow& w) {
            log.push_back(std::string("OnHidden") + (w.gameObject().activeSelf() ? " active" : " inactive") +
                          (w.HideStarted() ? " hiding" : ""));
        });
        // Everything the window needs is set before this frame, because the start step reads the
        // panel's place and height and the show time.
        Frames(1);  // the start step
        return window;
    }
    Vector2 PanelAt(BaseWindow& w) { return w._mainView->anchoredPosition(); }

    std::vector<std::string> log;
};

TEST_F(BaseWindowTest, StartStepPlacesThePanelJustBelowItsPlaceAndHidesTheWindow) {
    auto& w = MakeWindow(0.5f);
    EXPECT_FALSE(w.gameObject().activeSelf());
    EXPECT_FALSE(w.IsShown());
    EXPECT_EQ(w.shownPos.y, 100.0f);
    EXPECT_EQ(w.hiddenPos.y, -300.0f) << "lowered by the panel's height";
    EXPECT_EQ(PanelAt(w).y, -300.0f);
    // The wait before a hide finishes is taken from the show time, so both directions last equally
    // long.
    EXPECT_EQ(w.waitForSecondsRealtime, 0.5f);
}

// The slide and the hide wait run on real time: a paused game (time scale 0) still opens and
// closes its windows.
TEST_F(BaseWindowTest, SlidesOnUnscaledTimeCompleteWhileTheGameIsPaused) {
    auto& w = MakeWindow(0.5f);
    Engine().time().SetTimeScale(0.0f);

    // Show answers with the seconds the slide will take, which lets a caller wait for it.
    EXPECT_EQ(w.Show(), 0.5f);
    EXPECT_TRUE(w.IsShown());
    EXPECT_TRUE(w.gameObject().activeSelf());
    // Only Prepare runs inside Show. OnShow and UpdateAfterShow wait until the panel has arrived,
    // as the second check of the log shows.
    EXPECT_EQ(log, (std::vector<std::string>{"Prepare"}));
    Frames(15);
    EXPECT_GT(PanelAt(w).y, -300.0f) << "half way up";
    EXPECT_LT(PanelAt(w).y, 100.0f);
    // 31 frames in all, just past the 0.5 second slide, so the panel must stand exactly at its
    // place and not merely near it.
    Frames(16);
    EXPECT_EQ(PanelAt(w).y, 100.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"Prepare", "OnShow", "UpdateAfterShow"}));

    log.clear();
    w.Hide();
    // The flag is set and OnHideStart raised inside Hide, before any frame has run; the rest
    // follows when the slide out is over.
    EXPECT_TRUE(w.HideStarted());
    EXPECT_EQ(log, (std::vector<std::string>{"OnHideStart"}));
    Frames(32);
    EXPECT_EQ(PanelAt(w).y, -300.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"OnHideStart", "OnHidden active hiding"}))
        << "OnHidden comes while the object is still active and the hide flag still set";
    EXPECT_FALSE(w.gameObject().activeSelf());
    EXPECT_FALSE(w.HideStarted());
    EXPECT_FALSE(w.IsShown());
}

TEST_F(BaseWindowTest, WithoutAShowTimeShowAndHideFinishAtOnce) {
    auto& w = MakeWindow(0.0f);
    // With no show time the whole sequence runs inside the call, so listeners must be added before
    // Show to hear it.
    EXPECT_EQ(w.Show(), 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"Prepare", "OnShow", "UpdateAfterShow"})) << "before Show returns";
    EXPECT_EQ(PanelAt(w).y, 100.0f);
    log.clear();
    w.Hide();
    EXPECT_EQ(log, (std::vector<std::string>{"OnHideStart", "OnHidden active hiding"})) << "no wait";
    EXPECT_FALSE(w.gameObject().activeSelf());
    EXPECT_EQ(PanelAt(w).y, -300.0f);
}

TEST_F(BaseWindowTest, ASecondShowWhileShownAnswersZeroAndChangesNothing) {
    auto& w = MakeWindow(0.5f);
    EXPECT_EQ(w.Show(), 0.5f);
    Frames(5);
    // Called in the middle of the slide in: the window already counts as shown, so there is
    // nothing to wait for and the running slide goes on undisturbed.
    EXPECT_EQ(w.Show(), 0.0f);
    Frames(40);
    // A restarted show would have left a second "Prepare" here.
    EXPECT_EQ(log, (std::vector<std::string>{"Prepare", "OnShow", "UpdateAfterShow"}));
}

// A second Hide while the first is still sliding out (an auto-hide and the close button, say)
// must not finish the window twice.
TEST_F(BaseWindowTest, ASecondHideWhileHidingIsIgnored) {
    auto& w = MakeWindow(0.5f);
    w.Show();
    Frames(40);
    log.clear();
    w.Hide();
    // Ten frames is well inside the 0.5 second slide, so the second Hide meets a window that is
    // still hiding. The 60 frames after it would be enough for a second finish to show in the log.
    Frames(10);
    w.Hide();
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"OnHideStart", "OnHidden active hiding"}));
}

TEST_F(BaseWindowTest, HideOnAHiddenWindowDoesNothing) {
    auto& w = MakeWindow(0.0f);
    w.Hide();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(w.HideStarted());
}

TEST_F(BaseWindowTest, HideOfAShownWindowWhoseObjectIsInactiveOnlyMarksIt) {
    auto& w = MakeWindow(0.0f);
    w.Show();
    log.clear();
    // With its object switched off from outside, the window gets the hide flag but raises nothing
    // and still counts as shown, so IsShown and HideStarted are both true afterwards.
    w.gameObject().SetActive(false);
    w.Hide();
    EXPECT_TRUE(w.HideStarted());
    EXPECT_TRUE(w.IsShown());
    EXPECT_TRUE(log.empty());
}

TEST_F(BaseWindowTest, HideInstantFinishesAtOnce) {
    auto& w = MakeWindow(0.5f);
    w.Show();
    // Stops part way through the slide in, so HideInstant has to put the panel at the hidden place
    // from somewhere in between.
    Frames(5);
    log.clear();
    w.HideInstant();
    // No "hiding" in the text: unlike Hide, HideInstant leaves the hide flag unset when OnHidden
    // is raised, so a listener can tell the two apart.
    EXPECT_EQ(log, (std::vector<std::string>{"OnHideStart", "OnHidden active"}));
    EXPECT_FALSE(w.gameObject().activeSelf());
    EXPECT_EQ(PanelAt(w).y, -300.0f);
}

TEST_F(BaseWindowTest, DestructionDisposesTheWindowsHandlesLastFirst) {
    auto& w = MakeWindow(0.0f);
    std::vector<int> order;
    w.AddDispose(engine::MakeDisposable([&] { order.push_back(1); }));
    // A null handle is accepted and has no effect on the order of the others.
    w.AddDispose(nullptr);
    w.AddDispose(engine::MakeDisposable([&] { order.push_back(2); }));
    engine::Destroy(&w.gameObject());
    // Destroy takes effect with the frame, and only then are the handles disposed: 2 before 1, so
    // a later handle may rely on an earlier one.
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

// The close button hides the window and stays disabled, so a second press cannot hide it again,
// until the window is shown anew.
TEST_F(BaseWindowTest, TheCloseButtonHidesAndStaysDisabledUntilTheNextShow) {
    uitest::MakeEventSystem();
    auto& w = MakeWindow(0.0f, true);
    int closes = 0;
    // Counts closes made through the button; the tests that call Hide directly do not look at this
    // notification.
    w.OnHideBuyCloseButton.Add([&] { ++closes; });
    w.Show();
    Frames(1);
    // The pointer runs frames through the given function, so a click passes through the input
    // handling instead of calling the button's handler directly.
    uitest::Pointer pointer(Engine(), [this] { Frames(1); });
    pointer.Click(w.CloseBtn()->gameObject());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(w.IsShown());
    EXPECT_FALSE(w.CloseBtn()->Enabled());

    w.Show();
    EXPECT_TRUE(w.CloseBtn()->Enabled());
    Frames(1);
    pointer.Click(w.CloseBtn()->gameObject());
    EXPECT_EQ(closes, 2);
}

// A window destroyed while sliding out never finishes its hide on a dead object.
TEST_F(BaseWindowTest, AWindowDestroyedWhileHidingRaisesNothing) {
    auto& w = MakeWindow(0.5f);
    w.Show();
    Frames(40);
    log.clear();
    w.Hide();
    // Destroyed before any frame of the slide out. OnHideStart was raised inside Hide and stays in
    // the log, but the 60 frames that follow must not add an OnHidden.
    engine::Destroy(&w.gameObject());
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"OnHideStart"}));
}

}  // namespace
