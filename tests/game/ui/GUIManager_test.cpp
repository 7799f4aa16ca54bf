/*
 * Runs GUIManager against a small interface tree built in code, with a recording scene loader and
 * scripted tutorials in place of the real services. The fixture's constructor builds the tree and
 * fills the container; Make() then sets the campaign level, constructs the manager and injects it,
 * and has to run before a test touches the manager. Tests drive it through its own methods,
 * through the windows, or through the shared events record, whose objects the fixture and the
 * manager both hold. Results are read back from the view, the window queue and the recorded
 * requests and loads.
 */
#include "game/ui/GUIManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/sdk/PlatformServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/tutorial/MenuTutorials.h"
#include "game/ui/GUIView.h"
#include "game/ui/ISceneLoader.h"
#include "game/ui/LoadingAnimation.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "game/ui/plates/MissionPlateView.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/TutorBlockWindow.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingSceneLoader.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

// The window classes add nothing to BaseWindow; they exist so that a lookup by type has distinct
// types to tell apart. NotInTheRoot is never added to the view, which makes it the type that no
// lookup finds.
class WindowA : public BaseWindow {};
class WindowB : public BaseWindow {};
class WindowC : public BaseWindow {};
class WindowD : public WindowC {};     // found as a C when no plain C comes first
class NotInTheRoot : public BaseWindow {};

// Answers a tutorial for each class it is told is available, and records the requests.
struct FakeTutorials : ITutorialManager {
    // Empty unless a test fills it, so by default each request is recorded and answered with null.
    std::set<std::type_index> available;
    std::vector<std::string> requests;
    // The last menu button walkthrough handed out. It stays null when FirstStartTutorial is
    // answered, because that branch returns before the assignment.
    std::shared_ptr<MenuButtonTutorial> started;
    std::shared_ptr<AbstractTutorial> GetTutorialOf(std::type_index type, std::any) override {
        // Recorded before the availability check, so refused requests appear too and the list
        // shows the whole order of asking.
        requests.push_back(Name(type));
        if (!available.count(type)) return nullptr;
        if (type == typeid(FirstStartTutorial)) return std::make_shared<FirstStartTutorial>();
        std::shared_ptr<MenuButtonTutorial> t;
        if (type == typeid(CompanyBtnTutorial)) t = std::make_shared<CompanyBtnTutorial>();
        if (type == typeid(FarmBtnTutorial)) t = std::make_shared<FarmBtnTutorial>();
        if (type == typeid(FarmBtnTutorialSecond)) t = std::make_shared<FarmBtnTutorialSecond>();
        started = t;
        return t;
    }
    static std::string Name(std::type_index type) {
        if (type == typeid(FirstStartTutorial)) return "FirstStartTutorial";
        if (type == typeid(CompanyBtnTutorial)) return "CompanyBtnTutorial";
        if (type == typeid(FarmBtnTutorial)) return "FarmBtnTutorial";
        if (type == typeid(FarmBtnTutorialSecond)) return "FarmBtnTutorialSecond";
        return "?";
    }
};

// A small interface root: four windows (the last a C by derivation), the five canvases, the
// background, a few menu buttons and plates, and the window manager over it.
class GUIManagerTest : public EngineTest {
protected:
    // Builds the tree and registers the services, but makes no manager, so a test can still change
    // windows, levels or events before calling Make().
    GUIManagerTest() {
        auto& rootGo = GameObject::Create("GUIView");
        root = &rootGo.AddComponent<RectTransform>();
        rootGo.AddComponent<engine::Canvas>();
        view = &rootGo.AddComponent<GUIView>();
        a = &AddWindow<WindowA>("A");
        b = &AddWindow<WindowB>("B");
        c = &AddWindow<WindowC>("C");
        // Added after C, so a search for WindowC meets the plain C first and D second. Several
        // tests depend on this order.
        AddWindow<WindowD>("D");
        overlay = &AddWindow<TutorBlockWindow>("T");
        // The list holds the addresses of the view's own fields, so the assignment through slot
        // fills the view and not a copy.
        for (auto* slot : {&view->metaCanvas, &view->gameplayCanvas, &view->sniperGameplayCanvas, &view->uiCanvas,
                           &view->testWeaponSelectionCanvas}) {
            auto& go = GameObject::Create("Canvas", &rootGo.transform());
            go.AddComponent<RectTransform>();
            *slot = &go;
        }
        auto& background = GameObject::Create("Background", &rootGo.transform());
        background.AddComponent<RectTransform>();
        view->background = &background.AddComponent<engine::CanvasGroup>();
        // Left inactive so that finding it active after Make() proves the manager raised it.
        background.SetActive(false);
        auto& squares = GameObject::Create("Squares", &background.transform());
        squares.AddComponent<RectTransform>();
        GameObject::Create("Square", &squares.transform()).AddComponent<RectTransform>();
        view->loadingAnim = &squares.AddComponent<LoadingAnimation>();

        view->companyBtn = &BuildBasicButton(*root, "CompanyButton", {0, 0}, {200, 100});
        view->revengeBtn = &BuildBasicButton(*root, "RevengeButton", {0, 200}, {200, 100});
        view->farmBtn = &BuildBasicButton(*root, "FarmButton", {0, 400}, {200, 100});
        view->missionPlateView = &Plate<MissionPlateView>("MissionPlate");
        view->farmPlateView = &Plate<FarmPlateView>("FarmPlate");
        view->toolPlateView = &Plate<ToolPlateView>("ToolPlate");
        auto& bar = GameObject::Create("ProgressBar", &rootGo.transform());
        bar.AddComponent<RectTransform>();
        view->companyProgressBar = &bar.AddComponent<engine::Slider>();

        container->Bind(levels);
        container->BindAs<ISceneLoader>(loader);
        container->BindAs<ITutorialManager>(tutorials);
        // Binds a copy of the record. The copy shares the same signals and values, so what a test
        // sends through the events member reaches the manager.
        container->Bind(std::make_shared<GUIManagerEvents>(events));
    }

    template <class T>
    T& AddWindow(const std::string& name) {
        auto& go = GameObject::Create(name, &root->transform());
        go.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
        go.SetActive(false);
        auto& w = go.AddComponent<T>();
        // With no show time, tests can check a window straight after Show or Hide without running
        // frames. The test of a sliding window sets its own time.
        w._showTime = 0.0f;
        // The position in this list is the search order for lookups by type, and also the order in
        // which the queue tests list the windows that are up.
        view->windows.emplace_back(&w);
        return w;
    }
    template <class T>
    T& Plate(const std::string& name) {
        auto& go = GameObject::Create(name, &root->transform());
        go.AddComponent<RectTransform>();
        auto& plate = go.AddComponent<T>();
        // Places the button under the plate's own rectangle, falling back to the root if the plate
        // had none. Each plate's button gets the same name, PlayButton.
        plate.playBtn = &BuildBasicButton(go.transform().GetComponent<RectTransform>() ? *go.GetComponent<RectTransform>() : *root,
                                          "PlayButton", {0, 0}, {100, 50});
        return plate;
    }
    // The manager as the bootstrap makes it: constructed, a frame for the windows' start steps,
    // then injected.
    GUIManager& Make(int companyLevel = 1, int levelCount = 40) {
        // Level count and current level are set before the manager exists, so it finds them as
        // held values when it is injected rather than as later changes.
        levels->levels.resize(static_cast<std::size_t>(levelCount));
        events.companyLevel->SetValue(companyLevel);
        manager = std::make_shared<GUIManager>(GUIManager::Ctx{view, container, nullptr});
        Frames(1);
        // Needs the bindings the constructor made; the view was already handed over in the
        // context.
        manager->Inject(*container);
        return *manager;
    }
    std::string Active() const {
        // Reads through the manager, so it is valid only after Make(). An empty handle gives
        // "none" to keep the expected values plain strings.
        auto* w = manager->activeWindow().get();
        return w ? w->gameObject().name() : "none";
    }
    std::vector<std::string> Queue() const {
        std::vector<std::string> names;
        // A handle whose window is gone gets a marker, so the comparison fails with a readable
        // list and no null is dereferenced.
        for (auto& w : manager->stackWindows()) names.push_back(w ? w->gameObject().name() : "<gone>");
        return names;
    }

    GUIManagerEvents events = GUIManagerEvents::Create();
    std::shared_ptr<engine::di::Container> container = std::make_shared<engine::di::Container>();
    std::shared_ptr<CompanyLevelCollection> levels = std::make_shared<CompanyLevelCollection>();
    std::shared_ptr<RecordingSceneLoader> loader = std::make_shared<RecordingSceneLoader>();
    std::shared_ptr<FakeTutorials> tutorials = std::make_shared<FakeTutorials>();
    RectTransform* root = nullptr;
    GUIView* view = nullptr;
    WindowA* a = nullptr;
    WindowB* b = nullptr;
    WindowC* c = nullptr;
    TutorBlockWindow* overlay = nullptr;
    // Declared last, so the fixture lets go of the manager before the events, the container and
    // the services it was given.
    std::shared_ptr<GUIManager> manager;
};

TEST_F(GUIManagerTest, InitStartsEveryWindowHiddenBehindTheLoadingBackground) {
    Make();
    // The background is checked together with the windows because it starts inactive in the
    // fixture, while the manager reports it as up from the beginning.
    for (auto& w : view->windows) EXPECT_FALSE(w->gameObject().activeSelf()) << w->gameObject().name();
    EXPECT_TRUE(view->background->gameObject().activeSelf());
    EXPECT_EQ(view->background->alpha, 1.0f);
    EXPECT_TRUE(manager->backgroundActive());
    EXPECT_FALSE(manager->IsAnyActiveWindow());
}

// --- The queue ---

struct QueueCase {
    // One script for the queue: the operations run in order on a fresh manager, then the active
    // window, the waiting ones and the visible ones are compared. A window shown over the others
    // is in the shown list but neither active nor queued.
    std::string name;
    std::vector<std::string> ops;  // "Show X", "Insert X", "Force X", "Over X", "Hide X"
    std::string active;
    std::vector<std::string> queue;
    std::vector<std::string> shown;  // the windows up at the end
};
std::ostream& operator<<(std::ostream& os, const QueueCase& c) { return os << c.name; }

class WindowQueueTest : public GUIManagerTest, public ::testing::WithParamInterface<QueueCase> {
protected:
    // Splits an operation into the word before the first space and its last character, so "Insert
    // C" becomes Insert and C. Window names in scripts must therefore be one letter.
    void Run(const std::string& op) {
        const std::string verb = op.substr(0, op.find(' '));
        const char target = op.back();
        // The tag carries a window type as an ordinary argument, which lets the switch below pick
        // the template argument at run time.
        auto show = [&](auto tag, bool insert, bool force) {
            using T = typename decltype(tag)::type;
            if (verb == "Over") manager->ShowWindowOver<T>();
            else manager->ShowWindow<T>(insert, force);
        };
        // Hides the window itself and not through the manager, so these cases also cover the path
        // by which the manager learns of a closed window and shows the next one.
        if (verb == "Hide") {
            for (auto& w : view->windows)
                if (w->gameObject().name() == std::string(1, target)) w->Hide();
            return;
        }
        // Both flags stay false for Show, and Over ignores them.
        const bool insert = verb == "Insert", force = verb == "Force";
        switch (target) {
            case 'A': show(std::type_identity<WindowA>{}, insert, force); break;
            case 'B': show(std::type_identity<WindowB>{}, insert, force); break;
            case 'C': show(std::type_identity<WindowC>{}, insert, force); break;
            case 'D': show(std::type_identity<WindowD>{}, insert, force); break;
            // Any other letter, X in the cases, asks for the type that has no window in the view.
            default: show(std::type_identity<NotInTheRoot>{}, insert, force); break;
        }
    }
};

TEST_P(WindowQueueTest, FollowsTheQueueRules) {
    Make();
    for (const auto& op : GetParam().ops) Run(op);
    EXPECT_EQ(Active(), GetParam().active);
    EXPECT_EQ(Queue(), GetParam().queue);
    // Collected in the view's order and not in the order of showing, so the expected lists run
    // from A to D.
    std::vector<std::string> shown;
    for (auto& w : view->windows)
        if (w->IsShown()) {
            shown.push_back(w->gameObject().name());
            EXPECT_TRUE(w->gameObject().activeSelf()) << w->gameObject().name() << " is shown on an inactive object";
        }
    EXPECT_EQ(shown, GetParam().shown);
}

// In the first Force case A is up and B waits. After Force C, A has been hidden, B has moved up
// from the front of the queue, and A waits ahead of C. With an unknown type nothing joins the
// queue, so hiding A just brings A back. Insert differs by leaving the active window up: with B
// waiting, C goes in front and the queue reads C, B.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowQueueTest,
    ::testing::Values(
        QueueCase{"ShownAtOnceWhenNoneIsUp", {"Show A"}, "A", {}, {"A"}},
        QueueCase{"WaitsBehindTheActiveOne", {"Show A", "Show B"}, "A", {"B"}, {"A"}},
        QueueCase{"TheSameTypeTwiceIsQueuedOnce", {"Show A", "Show B", "Show B"}, "A", {"B"}, {"A"}},
        QueueCase{"TheActiveTypeAgainChangesNothing", {"Show A", "Show A"}, "A", {}, {"A"}},
        QueueCase{"ADerivedWindowAnswersForItsBase", {"Show D"}, "D", {}, {"D"}},
        QueueCase{"TheFirstMatchIsTaken", {"Show C"}, "C", {}, {"C"}},
        QueueCase{"HidingShowsTheNext", {"Show A", "Show B", "Hide A"}, "B", {}, {"B"}},
        QueueCase{"HidingWithAnEmptyQueueLeavesNone", {"Show A", "Hide A"}, "none", {}, {}},
        QueueCase{"AfterAnEmptyQueueTheNextShowsAtOnce", {"Show A", "Hide A", "Show B"}, "B", {}, {"B"}},
        QueueCase{"ShownOverAndClosedLeavesTheQueueAlone", {"Show A", "Show B", "Over C", "Hide C"}, "A", {"B"}, {"A"}},
        QueueCase{"ShownOverKeepsTheActiveOne", {"Show A", "Over C"}, "A", {}, {"A", "C"}},
        QueueCase{"OverTheActiveTypeDoesNothing", {"Show A", "Over A"}, "A", {}, {"A"}},
        QueueCase{"InsertGoesToTheFront", {"Show A", "Show B", "Insert C"}, "A", {"C", "B"}, {"A"}},
        QueueCase{"ForceHidesTheActiveOneAndBringsItBackAfter", {"Show A", "Insert B", "Force C"}, "B", {"A", "C"}, {"B"}},
        QueueCase{"ForceWithNothingQueuedBringsTheActiveOneBack", {"Show A", "Force X"}, "A", {}, {"A"}},
        QueueCase{"AnUnknownTypeQueuesNothing", {"Show X"}, "none", {}, {}},
        QueueCase{"AnUnknownTypeBehindTheActiveOne", {"Show A", "Show X"}, "A", {}, {"A"}}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return info.param.name; });

// The next window is already up when onWindowHidden announces the one that closed.
TEST_F(GUIManagerTest, OnHiddenShowsTheNextWindowBeforeOnWindowHidden) {
    Make();
    std::vector<std::string> seen;
    auto sub = events.onWindowHidden->SubscribeWithSkip([&](const engine::Ref<BaseWindow>& w) {
        // The state is read inside the callback, since checking after Hide returns could not tell
        // whether B came up before or after the announcement.
        seen.push_back(w->gameObject().name() + " hidden, active " + Active() + (b->IsShown() ? ", B shown" : ""));
    });
    manager->ShowWindow<WindowA>();
    manager->ShowWindow<WindowB>();
    a->Hide();
    EXPECT_EQ(seen, (std::vector<std::string>{"A hidden, active B, B shown"}));
    // The signal belongs to the fixture and outlives the local list the callback writes to, so the
    // subscription has to end here.
    sub->Dispose();
}

TEST_F(GUIManagerTest, WindowShowAndHideGoOutOnTheSharedEvents) {
    Make();
    std::vector<std::string> seen;
    // Both subscriptions write to one list, so the order between the two signals is checked as
    // well as their contents.
    auto s1 = events.onWindowShow->SubscribeWithSkip([&](const engine::Ref<BaseWindow>& w) { seen.push_back("show " + w->gameObject().name()); });
    auto s2 = events.onWindowHidden->SubscribeWithSkip([&](const engine::Ref<BaseWindow>& w) { seen.push_back("hidden " + w->gameObject().name()); });
    manager->ShowWindow<WindowA>();
    a->Hide();
    EXPECT_EQ(seen, (std::vector<std::string>{"show A", "hidden A"}));
    s1->Dispose();
    s2->Dispose();
}

// Two hides of the active window while it slides out (an auto-hide and its close button) close it
// once: the window queued behind it shows once and stays up.
TEST_F(GUIManagerTest, ASecondHideOfASlidingWindowShowsTheNextOnce) {
    // Gives the slide a duration before the manager is made. With the fixture's zero time there
    // would be no moment at which a second Hide could arrive during the slide.
    a->_showTime = 0.5f;
    Make();
    int hidden = 0;
    auto sub = events.onWindowHidden->SubscribeWithSkip([&](const engine::Ref<BaseWindow>&) { ++hidden; });
    manager->ShowWindow<WindowA>();
    manager->ShowWindow<WindowB>();
    // The third window makes a double advance visible: if both hides moved the queue on, C would
    // be active and the queue empty, instead of B active with C waiting.
    manager->ShowWindow<WindowC>();
    Frames(40);
    a->Hide();
    // Short on purpose: the second Hide has to land while the half-second slide is still running.
    // The longer runs around it give the slides time to finish.
    Frames(10);
    a->Hide();
    Frames(40);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Active(), "B");
    EXPECT_EQ(Queue(), (std::vector<std::string>{"C"}));
    sub->Dispose();
}

TEST_F(GUIManagerTest, ClearStackWindowsEmptiesTheQueueAndHidesTheActiveOne) {
    Make();
    manager->ShowWindow<WindowA>();
    manager->ShowWindow<WindowB>();
    // Hiding the active window normally brings up the next one. B staying hidden shows that the
    // queue is empty by the time A closes.
    manager->ClearStackWindows();
    EXPECT_EQ(Active(), "none");
    EXPECT_TRUE(Queue().empty());
    EXPECT_FALSE(a->IsShown());
    EXPECT_FALSE(b->IsShown());
}

TEST_F(GUIManagerTest, ForceWindowClearsTheQueueAndShowsTheWindow) {
    Make();
    manager->ShowWindow<WindowA>();
    manager->ShowWindow<WindowB>();
    // Unlike ShowWindow, which takes the first match, this shows each window of the type. C and D
    // both match, and D comes later in the view, so it ends as the active one.
    manager->ForceWindow<WindowC>();
    EXPECT_EQ(Active(), "D") << "every C is shown and the last one is the active one";
    EXPECT_TRUE(c->IsShown());
    EXPECT_TRUE(Queue().empty());
}

TEST_F(GUIManagerTest, GetWindowFindsTheFirstOfTheTypeOrNone) {
    Make();
    // D is a WindowC too, but C stands earlier in the view and wins. A type with no window gives
    // an empty handle, from the tutorial call as well.
    EXPECT_EQ(manager->GetWindow<WindowC>().get(), c);
    EXPECT_EQ(manager->GetWindow<WindowD>()->gameObject().name(), "D");
    EXPECT_FALSE(manager->GetWindow<NotInTheRoot>());
    EXPECT_FALSE(manager->ShowTutorialOver<NotInTheRoot>(engine::Promise<>::Create()));
}

// The overlay goes over the active window and away with the promise, leaving the queue alone.
TEST_F(GUIManagerTest, ATutorialOverlayShowsOverEverythingUntilItsPromiseSettles) {
    Make();
    manager->ShowWindow<WindowA>();
    manager->ShowWindow<WindowB>();
    // The promise decides how long the overlay stays. The manager returns the overlay it showed,
    // and neither the active window nor the queue takes part.
    auto promise = engine::Promise<>::Create();
    auto shown = manager->ShowTutorialOver<TutorBlockWindow>(promise);
    EXPECT_EQ(shown.get(), overlay);
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_EQ(Active(), "A");
    EXPECT_EQ(Queue(), (std::vector<std::string>{"B"}));
    // The overlay has no show time in the fixture, so it is gone as soon as the promise resolves,
    // with no frame in between.
    promise->Resolve();
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_EQ(Active(), "A");
    EXPECT_EQ(Queue(), (std::vector<std::string>{"B"}));
}

TEST_F(GUIManagerTest, ATutorialRequestForAWindowThatIsNoOverlayShowsItAndAnswersNone) {
    Make();
    // WindowB is found and shown, but it is not a tutorial overlay, so the returned handle is
    // empty. It goes up over the rest and never becomes the active window.
    EXPECT_FALSE(manager->ShowTutorialOver<WindowB>(engine::Promise<>::Create()));
    EXPECT_TRUE(b->IsShown());
    EXPECT_FALSE(manager->IsAnyActiveWindow());
}

// --- The shared values ---

struct LimitCase {
    int level;
    bool campaignButton, revengeButton;
};
std::ostream& operator<<(std::ostream& os, const LimitCase& c) { return os << "level " << c.level; }

class LevelLimitTest : public GUIManagerTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LevelLimitTest, LateLevelsTakeTheCampaignAndRevengeButtonsAway) {
    // The level is already held when the manager is injected, so the limits have to apply to the
    // held value and not only to later changes.
    Make(GetParam().level);
    EXPECT_EQ(view->companyBtn->gameObject().activeSelf(), GetParam().campaignButton);
    EXPECT_EQ(view->companyBtn->Touchable(), GetParam().campaignButton);
    EXPECT_EQ(view->revengeBtn->gameObject().activeSelf(), GetParam().revengeButton);
    EXPECT_EQ(view->revengeBtn->Touchable(), GetParam().revengeButton);
}

// The three levels sit on the two limits: at 29 both buttons remain, at 30 the campaign button
// goes, and at 31 the revenge button goes too.
INSTANTIATE_TEST_SUITE_P(Levels, LevelLimitTest,
                         ::testing::Values(LimitCase{29, true, true}, LimitCase{30, false, true},
                                           LimitCase{31, false, false}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(GUIManagerTest, LevelLimitsFollowChangesAndNothingBringsTheButtonsBack) {
    Make(29);
    events.companyLevel->SetValue(31);
    EXPECT_FALSE(view->companyBtn->gameObject().activeSelf());
    EXPECT_FALSE(view->revengeBtn->gameObject().activeSelf());
    // Going back below both limits leaves the buttons hidden: the limits only take buttons away.
    events.companyLevel->SetValue(5);
    EXPECT_FALSE(view->companyBtn->gameObject().activeSelf());
    EXPECT_FALSE(view->revengeBtn->gameObject().activeSelf());
}

TEST_F(GUIManagerTest, TheProgressBarFollowsLaterLevelChangesOnly) {
    Make(6, 11);
    EXPECT_EQ(view->companyProgressBar->value(), 0.0f) << "the level held at subscription is not shown";
    // Equal to the held level, so nothing is sent and the bar stays at 0.
    events.companyLevel->SetValue(6);
    events.companyLevel->SetValue(7);
    // The bar shows completed steps over possible steps: level 7 of 11 gives (7 - 1) / (11 - 1) =
    // 0.6. Level 40 would give 3.9 and is held at 1.
    EXPECT_FLOAT_EQ(view->companyProgressBar->value(), 0.6f);
    events.companyLevel->SetValue(40);
    EXPECT_EQ(view->companyProgressBar->value(), 1.0f) << "clamped";
}

TEST_F(GUIManagerTest, WithASingleCampaignLevelTheProgressBarShowsZero) {
    Make(1, 1);
    // Starts the bar away from zero, so the result has to be written by the level change. With one
    // level the divisor, 1 - 1, is zero, and the bar gets 0 in that case.
    view->companyProgressBar->SetValue(0.5f);
    events.companyLevel->SetValue(2);
    EXPECT_EQ(view->companyProgressBar->value(), 0.0f);
}

// --- The loading background ---

// The run starts behind the background, so the first switch's raise changes nothing and the
// animation does not start; it runs from the next switch on, after the menu lowered it.
TEST_F(GUIManagerTest, TheBackgroundTogglesOnlyOnAChange) {
    Make();
    events.toggleBackground->Notify(true);
    EXPECT_EQ(view->loadingAnim->masterSequence, nullptr);
    EXPECT_TRUE(view->background->gameObject().activeSelf());

    // Lowering takes effect within the call: the alpha drops to 0 and the object is switched off
    // with no frames run.
    events.toggleBackground->Notify(false);
    EXPECT_FALSE(manager->backgroundActive());
    EXPECT_EQ(view->background->alpha, 0.0f);
    EXPECT_FALSE(view->background->gameObject().activeSelf());

    events.toggleBackground->Notify(true);
    EXPECT_TRUE(manager->backgroundActive());
    EXPECT_EQ(view->background->alpha, 1.0f);
    EXPECT_TRUE(view->background->gameObject().activeSelf());
    EXPECT_NE(view->loadingAnim->masterSequence, nullptr);
}

TEST_F(GUIManagerTest, AToggleRaisedBeforeTheManagerSubscribedIsNotReplayed) {
    // The signal keeps this false as its last value. If the manager subscribed with a replay, it
    // would lower the background during injection.
    events.toggleBackground->Notify(false);
    events.showWin->Notify();
    Make();
    EXPECT_TRUE(manager->backgroundActive());
    EXPECT_FALSE(manager->IsAnyActiveWindow());
}

// --- Scenes ---

struct SceneCase {
    int index;
    std::vector<bool> canvases;  // meta, gameplay, sniper gameplay, ui, test weapon selection
};
std::ostream& operator<<(std::ostream& os, const SceneCase& c) { return os << "scene " << c.index; }

class SceneCanvasTest : public GUIManagerTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneCanvasTest, ALoadedSceneSwitchesTheCanvases) {
    // With no walkthrough available, scene 1 only switches canvases and does not go on to load a
    // level.
    tutorials->available = {};
    Make();
    // All canvases start on, so a false in the result means the scene switched that one off. A
    // true means it was switched on or left alone.
    for (auto* slot : {&view->metaCanvas, &view->gameplayCanvas, &view->sniperGameplayCanvas, &view->uiCanvas,
                       &view->testWeaponSelectionCanvas})
        (*slot)->SetActive(true);
    events.sceneLoadedEvent->Notify(GetParam().index);
    std::vector<bool> active;
    for (auto* slot : {&view->metaCanvas, &view->gameplayCanvas, &view->sniperGameplayCanvas, &view->uiCanvas,
                       &view->testWeaponSelectionCanvas})
        active.push_back((*slot)->activeSelf());
    EXPECT_EQ(active, GetParam().canvases);
}

// Scenes 2 and 4 give the same canvases, and 5 adds the weapon selection to them. Scenes 0 and 6
// lie just outside the handled range and must leave all five as they were.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneCanvasTest,
                         ::testing::Values(SceneCase{1, {true, false, false, false, false}},
                                           SceneCase{2, {false, true, false, true, false}},
                                           SceneCase{3, {false, false, true, true, false}},
                                           SceneCase{4, {false, true, false, true, false}},
                                           SceneCase{5, {false, true, false, true, true}},
                                           SceneCase{0, {true, true, true, true, true}},
                                           SceneCase{6, {true, true, true, true, true}}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             return "Scene" + std::to_string(info.param.index);
                         });

TEST_F(GUIManagerTest, TheMenuSceneLowersTheBackgroundAndClosesThePlates) {
    Make();
    // The plates are opened after Make(), so finding them closed is the work of the scene event
    // alone.
    view->missionPlateView->gameObject().SetActive(true);
    view->toolPlateView->gameObject().SetActive(true);
    events.sceneLoadedEvent->Notify(1);
    EXPECT_FALSE(manager->backgroundActive());
    EXPECT_FALSE(view->missionPlateView->gameObject().activeSelf());
    EXPECT_FALSE(view->toolPlateView->gameObject().activeSelf());
}

// --- The first menu walkthroughs ---

struct TutorialCase {
    // Describes one visit to the menu: which walkthroughs can be had, which are asked for and in
    // what order, and what follows. An empty startedOn means no menu button walkthrough began.
    std::string name;
    std::set<std::type_index> available;
    std::vector<std::string> requests;
    bool gameReady;
    std::string startedOn;  // the menu button the walkthrough started on
    bool levelLoaded;
};
std::ostream& operator<<(std::ostream& os, const TutorialCase& c) { return os << c.name; }

class MetaTutorialTest : public GUIManagerTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(MetaTutorialTest, TheFirstAvailableWalkthroughStarts) {
    const auto& p = GetParam();
    // Has to exist before the scene event, as the ready message sent during that event is read
    // from it below.
    engine::sdk::PlatformServices platform(Engine());
    tutorials->available = p.available;
    Make();
    events.sceneLoadedEvent->Notify(1);
    // Comparing the whole list also proves that the asking stops at the first walkthrough
    // answered.
    EXPECT_EQ(tutorials->requests, p.requests);
    EXPECT_EQ(platform.gameReadySent(), p.gameReady);
    EXPECT_EQ(loader->loads, p.levelLoaded ? std::vector<std::string>{"Gameplay"} : std::vector<std::string>{});
    // Also the branch for a fresh player: the fake does not record FirstStartTutorial in started,
    // and the loaded level is the sign that it was taken.
    if (p.startedOn.empty()) {
        EXPECT_EQ(tutorials->started, nullptr);
    } else {
        ASSERT_NE(tutorials->started, nullptr);
        EXPECT_TRUE(tutorials->started->started);
        EXPECT_EQ(tutorials->started->startedOn->gameObject().name(), p.startedOn);
        EXPECT_EQ(tutorials->started->thenOn->gameObject().name(), "PlayButton");
    }
    // The mission plate goes into its tutorial mode only when the walkthrough begins on the
    // campaign button; the farm walkthroughs leave it alone.
    EXPECT_EQ(view->missionPlateView->_isTutor, p.startedOn == "CompanyButton");
}

// A type_info can be neither copied nor put in an ordered set, so the cases hold type_index
// values.
const std::type_index kFirst = typeid(FirstStartTutorial), kCompany = typeid(CompanyBtnTutorial),
                      kFarm = typeid(FarmBtnTutorial), kFarm2 = typeid(FarmBtnTutorialSecond);

// The order of asking is first start, campaign, farm, farm again. In ThenTheFarmButton both farm
// walkthroughs are available, but the first one is answered, so the second is never requested. A
// fresh player is the one case without the ready message, since the level loads straight from the
// menu.
INSTANTIATE_TEST_SUITE_P(
    Order, MetaTutorialTest,
    ::testing::Values(
        TutorialCase{"AFreshPlayerGoesStraightIntoTheLevel", {kFirst, kCompany}, {"FirstStartTutorial"}, false, "", true},
        TutorialCase{"CampaignButtonFirst",
                     {kCompany, kFarm},
                     {"FirstStartTutorial", "CompanyBtnTutorial"},
                     true,
                     "CompanyButton",
                     false},
        TutorialCase{"ThenTheFarmButton",
                     {kFarm, kFarm2},
                     {"FirstStartTutorial", "CompanyBtnTutorial", "FarmBtnTutorial"},
                     true,
                     "FarmButton",
                     false},
        TutorialCase{"ThenTheFarmButtonAgain",
                     {kFarm2},
                     {"FirstStartTutorial", "CompanyBtnTutorial", "FarmBtnTutorial", "FarmBtnTutorialSecond"},
                     true,
                     "FarmButton",
                     false},
        TutorialCase{"AllPassed",
                     {},
                     {"FirstStartTutorial", "CompanyBtnTutorial", "FarmBtnTutorial", "FarmBtnTutorialSecond"},
                     true,
                     "",
                     false}),
    [](const ::testing::TestParamInfo<TutorialCase>& info) { return info.param.name; });

struct LoadCase {
    CompanyLevelCollection::LevelType type;
    std::string scene;
};
std::ostream& operator<<(std::ostream& os, const LoadCase& c) { return os << c.scene; }
class LoadCompanyTest : public GUIManagerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadCompanyTest, LoadsTheSceneOfTheLevelsType) {
    // Levels count from 1 and entries from 0, so level 3 reads levels[2]. Its type is set after
    // Make(), which works because LoadCompany looks it up when called.
    Make(3);
    levels->levels[2].levelType = GetParam().type;
    manager->LoadCompany();
    EXPECT_EQ(loader->loads, std::vector<std::string>{GetParam().scene});
}

// The scene name doubles as the test name, so each must be unique and contain only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Types, LoadCompanyTest,
                         ::testing::Values(LoadCase{CompanyLevelCollection::LevelType::ShootOut, "Gameplay"},
                                           LoadCase{CompanyLevelCollection::LevelType::BossFight, "BossFight"},
                                           LoadCase{CompanyLevelCollection::LevelType::Farm, "Sniper"}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.scene; });

// --- The plates' rewards ---

TEST(PlateRewardsTest, TheSoftRewardAloneUpToLevelSixThenThePatternBeforeIt) {
    // Two soft currency entries, to show that the last one, 50, is taken and not the first or the
    // sum. The ammo entry never appears in a result.
    const std::vector<ItemCount> level{{ItemIds::SoftCurrency, 10}, {ItemIds::Ammo, 2}, {ItemIds::SoftCurrency, 50}};
    const std::vector<ItemCount> pattern{{ItemIds::Microchip, 1}, {ItemIds::Helicopter, 1}};
    // Reduces the items to id and count pairs, which compare with a plain equality.
    auto ids = [](const std::vector<ItemCount>& items) {
        std::vector<std::pair<ItemIds, int>> out;
        for (auto& i : items) out.emplace_back(i.Id, i.Count);
        return out;
    };
    using P = std::vector<std::pair<ItemIds, int>>;
    // Level 6 is the last one that ignores the pattern; from 7 on the pattern comes first and the
    // soft reward follows it. Without a soft entry the pattern stands alone.
    EXPECT_EQ(ids(GUIManager::PlateRewards(level, 6, &pattern)), (P{{ItemIds::SoftCurrency, 50}})) << "the last soft entry";
    EXPECT_EQ(ids(GUIManager::PlateRewards(level, 7, &pattern)),
              (P{{ItemIds::Microchip, 1}, {ItemIds::Helicopter, 1}, {ItemIds::SoftCurrency, 50}}));
    EXPECT_EQ(ids(GUIManager::PlateRewards({{ItemIds::Ammo, 2}}, 7, &pattern)),
              (P{{ItemIds::Microchip, 1}, {ItemIds::Helicopter, 1}}))
        << "no soft entry";
}

// A campaign level past the last entry still opens the plate, with the last entry's reward.
TEST_F(GUIManagerTest, ACampaignLevelPastTheLastEntryShowsTheLastEntrysReward) {
    // Level 12 would read index 11 of a list that ends at 9, so the reward has to come from index
    // 9. The level is also below 30, where the campaign button would be taken away.
    Make(12, 10);
    levels->levels[9].rewardItems = {{ItemIds::SoftCurrency, 77}};
    // The click opens the plate and reads the rewards at that moment, so setting them after Make()
    // is early enough.
    view->companyBtn->onClick().Invoke();
    ASSERT_TRUE(view->missionPlateView->gameObject().activeSelf());
    ASSERT_EQ(view->missionPlateView->_items.size(), 1u);
    EXPECT_EQ(view->missionPlateView->_items[0].Count, 77);
}

TEST_F(GUIManagerTest, DisposingTheManagerUnwiresTheWindows) {
    Make();
    manager->Dispose();
    // The view still owns a working window after Dispose, so it can be shown and hidden directly,
    // but the manager no longer hears of it and its active window stays empty.
    a->Show();
    a->Hide();
    EXPECT_EQ(Active(), "none");
    EXPECT_EQ(manager->inputActions(), nullptr);
}

}  // namespace
