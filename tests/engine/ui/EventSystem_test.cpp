/*
 * Exercises pointer raycasting and event dispatch on small interface trees built in code. HitsAt
 * casts one point and returns the hit names topmost first, leaving the full results in the
 * fixture's results_ for closer checks. The dispatch tests drive a simulated mouse one frame per
 * step, since a queued press or move takes effect when a frame runs. Recorder components append
 * what they receive to one shared log, so a test can compare the exact order of events across
 * objects. The later tests count button clicks to show which overlays, groups and flags stop a
 * click and which let it pass.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Unmask.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using engine::EventSystem;
using engine::GameObject;
using engine::PointerEventData;
using engine::RaycastResult;
using engine::Vector2;

namespace {

// Tests the object reference before reading its name, because a result may outlive its object. The
// "<gone>" entry keeps the list as long as the results, so a dead hit shows up in a comparison
// instead of vanishing.
std::vector<std::string> Names(const std::vector<RaycastResult>& results) {
    std::vector<std::string> names;
    for (const auto& r : results) names.push_back(r.gameObject ? r.gameObject->name() : "<gone>");
    return names;
}

class EventSystemTest : public EngineTest {
protected:
    // Overwrites results_ on each call, so a test that inspects results_ sees the latest cast. The
    // event record is local and carries just the position, which means nothing from an earlier
    // cast can affect this one.
    std::vector<std::string> HitsAt(EventSystem& es, Vector2 point) {
        PointerEventData data(&es);
        data.position = point;
        es.RaycastAll(data, results_);
        return Names(results_);
    }
    std::vector<RaycastResult> results_;
};

// Covers the ways an event system can stop or start being current: its object's active flag, its
// own enabled flag, and destruction. Two instances are needed to show that the role falls back to
// the other one rather than to null.
TEST_F(EventSystemTest, CurrentIsTheMostRecentlyEnabledLiveOne) {
    EXPECT_EQ(EventSystem::current(), nullptr);
    auto& first = uitest::MakeEventSystem("first");
    auto& second = uitest::MakeEventSystem("second");
    EXPECT_EQ(EventSystem::current(), &second);

    second.gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::current(), &first);
    second.gameObject().SetActive(true);
    EXPECT_EQ(EventSystem::current(), &second) << "re-enabling makes it the most recent again";

    // Switching first off and on moves it ahead of second, although second was created later: the
    // order of enabling counts, not the order of creation.
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(EventSystem::current(), &first);

    // No frame runs before the next check, so the mark alone must end its turn as current.
    engine::Destroy(&first.gameObject());
    EXPECT_EQ(EventSystem::current(), &second) << "one marked for destruction is no longer current";
    engine::Destroy(&second.gameObject());
    Frames(1);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

// Results run in reverse drawing order: a later root comes before an earlier one, and a child
// before its parent. At (100, 100) several elements overlap on purpose, and the ones that must not
// appear are each ruled out for a different reason.
TEST_F(EventSystemTest, RaycastAllListsWhatIsUnderThePointTopmostFirst) {
    auto& es = uitest::MakeEventSystem();
    // All centred on (100, 100); later in hierarchy order draws on top.
    auto& window = uitest::Element("window", {{100, 100}, {200, 200}});
    // Children are placed from the window's centre, so offset (0, 0) puts this one at (100, 100),
    // covering 75 to 125 on both axes.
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
    // The toast is created before the popup yet is expected above it, so being kept across loads
    // moves it behind the ordinary roots in hierarchy order, which draws it last.
    engine::DontDestroyOnLoad(uitest::Element("persistentToast", {{100, 100}, {40, 40}}));
    uitest::Element("popup", {{100, 100}, {80, 80}});

    EXPECT_EQ(HitsAt(es, {100, 100}),
              (std::vector<std::string>{"persistentToast", "popup", "hud", "button", "window"}));
    // The badge covers 150 to 170 on both axes. The popup ends at 140, the toast at 120 and the
    // button at 125, which leaves the hud and the window, whose edges lie at 250 and 200.
    EXPECT_EQ(HitsAt(es, {160, 160}), (std::vector<std::string>{"hud", "badge", "window"}));
    EXPECT_EQ(HitsAt(es, {500, 500}), (std::vector<std::string>{})) << "the list is cleared, not appended to";

    // The cast at (500, 500) left results_ empty, so it has to be filled again before the entries
    // are examined.
    HitsAt(es, {100, 100});
    // The index must match the place in the sorted list, not the order in which the objects were
    // found.
    for (std::size_t i = 0; i < results_.size(); ++i) {
        EXPECT_EQ(results_[i].index, static_cast<int>(i));
        EXPECT_EQ(results_[i].screenPosition, Vector2(100, 100));
    }
    // The last entry is the window, which got layer 5 from the default element layout.
    EXPECT_EQ(results_.back().gameObject->layer(), 5) << "a result carries the object, and so its layer";

    // Once active, "hidden" sorts above "button" because it is the later child of the same window.
    // Taking the hud away at the same time shows that the list follows both changes on the next
    // cast.
    hidden.SetActive(true);
    hud.SetActive(false);
    EXPECT_EQ(HitsAt(es, {100, 100}),
              (std::vector<std::string>{"persistentToast", "popup", "hidden", "button", "window"}));
}

// Code may hold a result over several frames, so its object reference must turn false instead of
// dangling. The frame after Destroy lets the removal finish before the check.
TEST_F(EventSystemTest, AKeptResultReadsAsGoneOnceItsObjectIsDestroyed) {
    auto& es = uitest::MakeEventSystem();
    auto& button = uitest::Element("button", {{50, 50}, {20, 20}});
    HitsAt(es, {50, 50});
    ASSERT_EQ(results_.size(), 1u);
    engine::Destroy(button);
    Frames(1);
    EXPECT_FALSE(results_[0].gameObject);
}

// The button covers 40 to 60 on both axes, so x 52 is over it and x 70 is not. The position is set
// directly on the input with no frame in between, so the query has to reflect the pointer at the
// moment of the call.
TEST_F(EventSystemTest, PointerOverGameObjectUsesTheInputPointer) {
    auto& es = uitest::MakeEventSystem();
    uitest::Element("button", {{50, 50}, {20, 20}});
    EXPECT_FALSE(es.IsPointerOverGameObject()) << "no pointer device";
    Engine().input().SetPointerPosition(Vector2(52, 48));
    EXPECT_TRUE(es.IsPointerOverGameObject());
    Engine().input().SetPointerPosition(Vector2(70, 48));
    EXPECT_FALSE(es.IsPointerOverGameObject());
}

// The record is built from a raw pointer, yet asking it for the event system after the destruction
// must give null and not the old address.
TEST_F(EventSystemTest, AnEventRecordForgetsADestroyedEventSystem) {
    auto& es = uitest::MakeEventSystem();
    PointerEventData data(&es);
    EXPECT_EQ(data.eventSystem(), &es);
    engine::Destroy(es.gameObject());
    Frames(1);
    EXPECT_EQ(data.eventSystem(), nullptr);
}

// Canvases: a full-screen overlay canvas per root, each holding one centred element.
class CanvasRaycastTest : public EventSystemTest {
protected:
    // Makes a root canvas, or a nested one when a parent is given, with a 200x200 widget at its
    // centre named after it. A nested canvas overrides sorting from the start, so its own order
    // counts until a test clears the flag.
    GameObject& CanvasWith(const std::string& name, int sortingOrder, GameObject* parent = nullptr) {
        auto& go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        auto& rt = go.AddComponent<engine::RectTransform>();
        // Anchors at the parent's corners and a zero size delta make the nested canvas match its
        // parent's rectangle, so its widget shares the same centre and all widgets overlap at one
        // test point.
        if (parent) rt.SetAnchors({0, 0}, {1, 1}), rt.SetSizeDelta({0, 0});
        auto& canvas = go.AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        canvas.overrideSorting = parent != nullptr;
        uitest::Element(name + ".widget", {{0, 0}, {200, 200}}, &go);
        return go;
    }
};

// Every widget overlaps the screen centre, so the order of the names comes from the canvases
// alone. The test then changes one setting at a time: sort order, override, enabled state and
// render mode.
TEST_F(CanvasRaycastTest, CanvasesAreSearchedInSortOrder) {
    auto& es = uitest::MakeEventSystem();
    const Vector2 centre(640, 360);  // the default screen's middle
    auto& high = CanvasWith("high", 5);
    auto& low = CanvasWith("low", 0);
    EXPECT_EQ(HitsAt(es, centre), (std::vector<std::string>{"high.widget", "low.widget"}))
        << "a higher sort order is on top even when it comes first";
    ASSERT_EQ(results_.size(), 2u);
    EXPECT_EQ(results_[0].sortingOrder, 5);

    // Order 10 beats the 5 of "high" even though the parent "low" has 0.
    auto& popup = CanvasWith("popup", 10, &low);
    EXPECT_EQ(HitsAt(es, centre), (std::vector<std::string>{"popup.widget", "high.widget", "low.widget"}))
        << "a nested canvas that overrides sorting sorts on its own";
    // The popup's own 10 no longer counts. It moves with "low" below "high", but stays above
    // "low.widget" because it is a later child of the same canvas.
    popup.GetComponent<engine::Canvas>()->overrideSorting = false;
    EXPECT_EQ(HitsAt(es, centre), (std::vector<std::string>{"high.widget", "popup.widget", "low.widget"}))
        << "without the override it is part of its parent canvas";

    high.GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(HitsAt(es, centre), (std::vector<std::string>{"popup.widget", "low.widget"}));
    // Disabling the parent canvas also silences the nested popup, whose own canvas is still
    // enabled.
    low.GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(HitsAt(es, centre), (std::vector<std::string>{})) << "nothing under a disabled canvas";

    // Enabled again first, so that the empty result can be put down to the render mode and not to
    // the disabled canvas.
    low.GetComponent<engine::Canvas>()->SetEnabled(true);
    low.GetComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    EXPECT_EQ(HitsAt(es, centre), (std::vector<std::string>{})) << "a world-space canvas takes no pointer";
}

// The group sits on the canvas object and applies to the widget below it. With order 1 the overlay
// would otherwise be listed first, so its absence shows it was skipped, not just sorted lower.
TEST_F(CanvasRaycastTest, AGroupThatDoesNotBlockLetsThePointerThrough) {
    auto& es = uitest::MakeEventSystem();
    CanvasWith("hud", 0);
    auto& overlay = CanvasWith("overlay", 1);
    overlay.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(HitsAt(es, {640, 360}), (std::vector<std::string>{"hud.widget"}));
}

// Records every pointer event it gets, as "name:event".
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    // Keeps a reference to the caller's log, so several recorders write into one list and their
    // relative order can be checked.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void OnPointerDown(PointerEventData& e) override { Log("down", e.position); }
    void OnPointerUp(PointerEventData& e) override { Log("up", e.position); }
    // Enter and exit are logged without coordinates, unlike the press events.
    void OnPointerEnter(PointerEventData&) override { log_.push_back(gameObject().name() + ":enter"); }
    void OnPointerExit(PointerEventData&) override { log_.push_back(gameObject().name() + ":exit"); }
    void OnPointerClick(PointerEventData& e) override { Log("click", e.position); }
    // Logs where the press began, not where the pointer is now: a drag begins after the pointer
    // has already travelled past the threshold.
    void OnBeginDrag(PointerEventData& e) override { Log("begin", e.pressPosition); }
    // Logs the movement since the previous step, which lets a test check each step by itself.
    void OnDrag(PointerEventData& e) override { Log("drag", e.delta); }
    void OnEndDrag(PointerEventData& e) override { Log("end", e.position); }

private:
    // Casting to int drops fractions, so tests should use whole-pixel positions to get exact text.
    void Log(const char* what, Vector2 at) {
        log_.push_back(gameObject().name() + ":" + what + "(" + std::to_string(static_cast<int>(at.x)) + "," +
                       std::to_string(static_cast<int>(at.y)) + ")");
    }
    std::vector<std::string>& log_;
};

// Sets the scene for the dispatch tests. Element a covers x 50 to 150 and b covers x 250 to 350,
// both with y 50 to 150, so x 200 lies in the gap between them.
class PointerEventsTest : public EventSystemTest {
protected:
    void SetUp() override {
        // The base fixture must be set up before any object is created.
        EventSystemTest::SetUp();
        uitest::MakeEventSystem();
        // Two buttons side by side; a label without handlers on the first one.
        a_ = &uitest::Element("a", {{100, 100}, {100, 100}});
        b_ = &uitest::Element("b", {{300, 100}, {100, 100}});
        // Lies over a's centre, from x 75 to 125 and y 90 to 110, so a pointer at (100, 100) hits
        // the label first and not a itself.
        uitest::Element("label", {{0, 0}, {50, 20}}, a_);
        a_->AddComponent<Recorder>(log_);
        b_->AddComponent<Recorder>(log_);
    }
    // Built along with the fixture, before SetUp runs. The callback runs one engine frame for each
    // pointer step.
    uitest::Pointer pointer_{Engine(), [this] { Frames(1); }};
    GameObject* a_ = nullptr;
    GameObject* b_ = nullptr;
    std::vector<std::string> log_;
};

// The move and the press are queued for the same frame, and the enter must still come before the
// down. The up comes before the click.
TEST_F(PointerEventsTest, PressAndReleaseOverTheSameElementClicks) {
    pointer_.Click(Vector2(90, 110));
    EXPECT_EQ(log_, (std::vector<std::string>{"a:enter", "a:down(90,110)", "a:up(90,110)", "a:click(90,110)"}));
}

// A second recorder on the same object doubles every entry. Both hear one event before the next is
// sent, so the pairs stay together.
TEST_F(PointerEventsTest, EveryHandlerOnTheElementHearsTheEvent) {
    a_->AddComponent<Recorder>(log_);
    pointer_.Click(Vector2(90, 110));
    EXPECT_EQ(log_, (std::vector<std::string>{"a:enter", "a:enter", "a:down(90,110)", "a:down(90,110)", "a:up(90,110)",
                                              "a:up(90,110)", "a:click(90,110)", "a:click(90,110)"}))
        << "a button's click and the components beside it that watch the press all hear it";
}

// The point is over the label, which has no recorder, so the events go up to a and are logged
// under its name. The label itself never appears.
TEST_F(PointerEventsTest, AClickOnAChildWithoutHandlersReachesTheParent) {
    pointer_.Click(Vector2(100, 100));
    EXPECT_EQ(log_, (std::vector<std::string>{"a:enter", "a:down(100,100)", "a:up(100,100)", "a:click(100,100)"}));
}

// The first move of 12 pixels starts the drag and is reported in full as drag(12,0). The second
// goes from 112 to 300, hence 188. Hover follows the pointer, so b gets an enter, but the up and
// the end go to a, where the press began.
TEST_F(PointerEventsTest, ReleasingOverAnotherElementDoesNotClick) {
    pointer_.Press({100, 100}).MoveTo({112, 100}).MoveTo({300, 100}).Release();
    EXPECT_EQ(log_, (std::vector<std::string>{"a:enter", "a:down(100,100)", "a:begin(100,100)", "a:drag(12,0)",
                                              "a:exit", "b:enter", "a:drag(188,0)", "a:up(300,100)",
                                              "a:end(300,100)"}))
        << "the drag starts past the threshold, stays with the pressed element, and cancels the click";
}

// The move of (4, 3) is 5 pixels long and starts no drag. The click carries the release position,
// not the press position.
TEST_F(PointerEventsTest, AMoveUnderTheThresholdIsStillAClick) {
    pointer_.Press({100, 100}).MoveTo({104, 103}).Release();
    EXPECT_EQ(log_, (std::vector<std::string>{"a:enter", "a:down(100,100)", "a:up(104,103)", "a:click(104,103)"}));
}

// The enter is logged for a although the label is what lies under the pointer. The last point,
// (600, 600), is over neither element and so produces b's exit with no new enter.
TEST_F(PointerEventsTest, HoverEntersAndExits) {
    pointer_.MoveTo({100, 100}).MoveTo({110, 100}).MoveTo({300, 100}).MoveTo({600, 600});
    EXPECT_EQ(log_, (std::vector<std::string>{"a:enter", "a:exit", "b:enter", "b:exit"}))
        << "moving onto a's own label sends nothing";
}

// A button that is hit but must not take the click.
struct BlockedClickCase {
    std::string name;
    // Applied between two clicks. It gets both the button and its window so that a case can act on
    // either, or ignore both and add something on top.
    std::function<void(GameObject& button, GameObject& window)> block;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const BlockedClickCase& c, std::ostream* os) { *os << c.name; }

class BlockedClickTest : public EventSystemTest, public ::testing::WithParamInterface<BlockedClickCase> {};

// The first click proves that the setup works, so a count that stays at 1 after the second can be
// blamed on the block and not on a button that never fired.
TEST_P(BlockedClickTest, TheButtonDoesNotFire) {
    uitest::MakeEventSystem();
    auto& windowCanvas = GameObject::Create("windowCanvas");
    windowCanvas.AddComponent<engine::RectTransform>();
    // Order 1 leaves room for a case to put another canvas above this one.
    windowCanvas.AddComponent<engine::Canvas>().sortingOrder = 1;
    auto& window = uitest::Element("window", {{0, 0}, {600, 400}}, &windowCanvas);
    auto& button = GameObject::Create("button", &window.transform());
    uitest::AddRect(button, {{0, 0}, {200, 80}});
    button.AddComponent<engine::Graphic>();
    int clicks = 0;
    button.AddComponent<engine::Button>().onClick.Add([&clicks] { ++clicks; });
    uitest::Pointer pointer(Engine(), [this] { Frames(1); });

    pointer.Click(button);
    ASSERT_EQ(clicks, 1) << "clicks before it is blocked";
    GetParam().block(button, window);
    pointer.Click(button);
    EXPECT_EQ(clicks, 1);
}

// The case name becomes part of the test name, so names must be unique and contain just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockedClickTest,
    ::testing::Values(
        BlockedClickCase{"NonInteractableParentGroup",
                         [](GameObject&, GameObject& window) {
                             // Set on the window, not the button, so the flag has to reach the
                             // button through its ancestors.
                             window.AddComponent<engine::CanvasGroup>().interactable = false;
                         }},
        BlockedClickCase{"WidgetOnAHigherCanvas",
                         [](GameObject&, GameObject&) {
                             auto& top = GameObject::Create("topCanvas");
                             top.AddComponent<engine::RectTransform>();
                             // Order 2 sorts above the window's 1. The shade has no click handler,
                             // and the hit must stop there instead of falling through to the
                             // button underneath.
                             top.AddComponent<engine::Canvas>().sortingOrder = 2;
                             uitest::Element("shade", {{0, 0}, {1280, 720}}, &top).GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
                         }},
        BlockedClickCase{"NonInteractableButton",
                         [](GameObject& button, GameObject&) { button.GetComponent<engine::Button>()->interactable = false; }},
        BlockedClickCase{"InactiveWindow", [](GameObject&, GameObject& window) { window.SetActive(false); }}),
    [](const auto& info) { return info.param.name; });

// Two buttons lie under a shade on a higher canvas, and the hole is fitted to one of them.
// Clicking both shows that the hole opens and also that it stays limited to its target.
TEST_F(EventSystemTest, AnUnmaskLetsClicksThroughItsHoleOnly) {
    uitest::MakeEventSystem();
    auto& hud = GameObject::Create("hud");
    hud.AddComponent<engine::RectTransform>();
    hud.AddComponent<engine::Canvas>();
    auto& button = uitest::Element("play", {{100, 100}, {100, 60}}, &hud);
    auto& other = uitest::Element("shop", {{400, 100}, {100, 60}}, &hud);
    int plays = 0, shops = 0;
    button.AddComponent<engine::Button>().onClick.Add([&plays] { ++plays; });
    other.AddComponent<engine::Button>().onClick.Add([&shops] { ++shops; });

    auto& tutorial = GameObject::Create("tutorial");
    tutorial.AddComponent<engine::RectTransform>();
    tutorial.AddComponent<engine::Canvas>().sortingOrder = 10;
    // No size of its own, since the stretched anchors set next make it cover the whole canvas.
    auto& shade = uitest::Element("shade", {{0, 0}, {0, 0}}, &tutorial);
    shade.GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    auto& hole = GameObject::Create("hole", &shade.transform());
    hole.AddComponent<engine::RectTransform>();
    auto& unmask = hole.AddComponent<engine::Unmask>();
    // The hole gets no size or position here. It takes the rectangle of the play button, which
    // lives under a different canvas.
    unmask.fitTarget = engine::Ref<engine::RectTransform>(*button.GetComponent<engine::RectTransform>());
    // The filter belongs on the shade, because that is the graphic whose hits it decides. The
    // unmask it consults sits on a child.
    shade.AddComponent<engine::UnmaskRaycastFilter>().targetUnmask = engine::Ref<engine::Unmask>(unmask);

    uitest::Pointer pointer(Engine(), [this] { Frames(1); });
    pointer.Click(button).Click(other);
    EXPECT_EQ(plays, 1) << "the hole lets the click through to the button it fits";
    EXPECT_EQ(shops, 0) << "the shade blocks everything else";
    // With the hole gone the shade catches the same click that got through before, so the count
    // stays at 1.
    unmask.SetEnabled(false);
    pointer.Click(button);
    EXPECT_EQ(plays, 1) << "a disabled unmask makes no hole";
}

}  // namespace
