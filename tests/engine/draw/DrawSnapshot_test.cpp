/*
 * Checks the plain record of a frame that BuildDrawSnapshot fills from the engine: shapes, lines,
 * particles, the camera, world texts and canvases with their widgets. DrawSnapshotTest supplies
 * builders for small scenes and a single snapshot that is refilled on each call.
 * DrawSnapshotCanvasTest adds one fixed interface, whose positions are given in canvas units and
 * compared in pixels. The last suite ties drawing to input, by comparing the order of drawn
 * widgets with the order in which the event system's ray cast reports them. A test must call
 * Snapshot after changing the scene, since the lookups read only what was last recorded.
 */
#include "engine/draw/DrawSnapshot.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/particles/LineRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Unmask.h"
#include "tests/engine/math/MathAssertions.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace engine {
// gtest finds this printer by argument-dependent lookup, so it has to live in Rect's own namespace
// and not in the unnamed one below.
inline void PrintTo(const Rect& r, std::ostream* os) { *os << fmt::format("[{}, {} {}x{}]", r.x, r.y, r.width, r.height); }
}  // namespace engine

namespace {

// Half the reference canvas: every canvas unit is half a pixel.
constexpr int kWidth = 960;
constexpr int kHeight = 540;

class DrawSnapshotTest : public EngineTest {
protected:
    // Runs before the members of a derived fixture are initialised, so canvases made there already
    // meet the final screen size.
    DrawSnapshotTest() { Engine().screen().SetResolution(kWidth, kHeight); }

    // Without a parent the part is a root of the scene. The position is local, so for a child it
    // is relative to the parent.
    static GameObject& Part(const std::string& name, Vector3 position, Color color, Transform* parent = nullptr) {
        auto& go = GameObject::Create(name, parent);
        go.transform().SetLocalPosition(position);
        go.shape = Shape(Shape::Kind::Box, {1, 2, 3}, color);
        return go;
    }

    // A screen-space canvas on the reference resolution, or one nested under `parent` that sorts on its own.
    static GameObject& MakeCanvas(const std::string& name, int sortingOrder, GameObject* parent = nullptr) {
        auto& go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        auto& rt = go.AddComponent<RectTransform>();
        auto& canvas = go.AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        // A nested canvas needs overrideSorting for its own order to count. Anchors from corner to
        // corner with no size delta make it cover its parent exactly, so both share a centre and
        // positions in either can be converted in the same way.
        if (parent) {
            canvas.overrideSorting = true;
            rt.SetAnchors({0, 0}, {1, 1});
            rt.SetSizeDelta({0, 0});
        } else {
            canvas.referenceResolution = Canvas::kLandscapeReference;
        }
        return go;
    }

    // A rectangle of canvas units centred at `centre` (from the parent's centre).
    static GameObject& Rectangle(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size) {
        auto& go = GameObject::Create(name, &parent.transform());
        go.AddComponent<RectTransform>();
        auto& rt = *go.GetComponent<RectTransform>();
        rt.SetAnchoredPosition(centre);
        rt.SetSize(size);
        return go;
    }

    static Image& ImageOn(GameObject& go, Color color) {
        auto& image = go.AddComponent<Image>();
        image.color = color;
        return image;
    }

    // Returns the fixture's own record, not a copy. A reference kept from an earlier call shows
    // the new frame after the next one, and references to items inside it should be looked up
    // again once the scene has changed.
    const DrawSnapshot& Snapshot() {
        BuildDrawSnapshot(Engine(), snapshot_);
        return snapshot_;
    }

    // Lists the widgets in recorded order, which is the order the tests compare.
    static std::vector<std::string> Names(const CanvasItem& canvas) {
        std::vector<std::string> names;
        for (const WidgetItem& w : canvas.widgets) names.push_back(w.objectName);
        return names;
    }

    DrawSnapshot snapshot_;
};

TEST_F(DrawSnapshotTest, TheSceneShowsActivePartsLinesParticlesAndTheMainCamera) {
    auto& unit = Part("unit", {2, 0, 0}, Color::red);
    // The turn and the uneven scale make the child's world matrix depend on more than added
    // positions, so the gun check below would catch a parent transform left out.
    unit.transform().SetLocalEulerAngles({0, 90, 0});
    unit.transform().SetLocalScale({2, 1, 1});
    // The label replaces the object's name in the record: the list below expects "rifle", not
    // "gun".
    Part("gun", {0, 1, 0.5f}, Color::blue, &unit.transform()).shape->label = "rifle";
    auto& hidden = Part("hidden", {}, Color::green);
    // Active in itself but under an inactive parent, so the test covers the state of the whole
    // hierarchy and not just the object's own flag.
    Part("underHidden", {}, Color::green, &hidden.transform());
    hidden.SetActive(false);
    // No frame is run between this and the snapshot, so an object marked for destruction must be
    // left out at once.
    Destroy(Part("dying", {}, Color::yellow));
    // Created before "cover" but expected after it, which shows that persistent objects follow the
    // active scene whatever the order of creation.
    DontDestroyOnLoad(Part("persistentMarker", {0, 5, 0}, Color::cyan));
    Part("cover", {0, 0, 4}, Color::gray);

    auto& laser = GameObject::Create("laser");
    laser.transform().SetLocalPosition({0, 0, 10});
    auto& line = laser.AddComponent<LineRenderer>();
    // With local points the object's position has to be added: the point (1, 0, 0) on an object at
    // z 10 must be recorded as (1, 0, 10).
    line.SetUseWorldSpace(false);
    line.SetPositions({{0, 0, 0}, {1, 0, 0}});
    line.SetStartColor(Color::red);
    GameObject::Create("switchedOffLine").AddComponent<LineRenderer>().SetEnabled(false);
    auto& sparks = GameObject::Create("sparks");
    sparks.transform().SetLocalPosition({1, 1, 1});
    sparks.AddComponent<ParticleSystem>();  // plays on waking
    // Stopped and emptied, so it has nothing to show, and "sparks" is expected to be the only
    // particle entry.
    GameObject::Create("spent").AddComponent<ParticleSystem>().Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);

    auto& cameraObject = GameObject::Create("Main Camera");
    // The tag is what marks the camera as the main one for the snapshot.
    cameraObject.SetTag(Camera::kMainCameraTag);
    cameraObject.transform().SetPositionAndRotation({0, 2, -5}, Quaternion::Euler(10, 0, 0));
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetFieldOfView(40);

    const DrawSnapshot& s = Snapshot();
    EXPECT_EQ(s.screenWidth, kWidth);
    EXPECT_EQ(s.screenHeight, kHeight);
    std::vector<std::string> labels;
    for (const ShapeItem& item : s.shapes) labels.push_back(item.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"unit", "rifle", "cover", "persistentMarker"}))
        << "the active scene's parts in hierarchy order, then the persistent ones; no inactive or destroyed part";
    ASSERT_EQ(s.shapes.size(), 4u);
    const ShapeItem& gun = s.shapes[1];
    EXPECT_EQ(gun.color, Color::blue);
    EXPECT_EQ(gun.size, Vector3(1, 2, 3));
    const Transform& gunTransform = *unit.transform().GetChild(0);
    // A corner away from the origin is sent through the recorded matrix and through the live
    // transform; comparing the origin alone would miss errors in rotation or scale.
    EXPECT_VEC3_NEAR(gun.world.MultiplyPoint3x4({1, 1, 1}), gunTransform.TransformPoint({1, 1, 1}), 1e-5f);

    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_VEC3_NEAR(s.lines[0].points.at(1), Vector3(1, 0, 10), 1e-5f) << "the line's points in world space";
    EXPECT_EQ(s.lines[0].startColor, Color::red);
    ASSERT_EQ(s.particles.size(), 1u);
    EXPECT_EQ(s.particles[0].name, "sparks");
    EXPECT_VEC3_NEAR(s.particles[0].position, Vector3(1, 1, 1), 1e-6f);
    EXPECT_TRUE(s.particles[0].emitting);

    ASSERT_TRUE(s.camera.has_value());
    EXPECT_EQ(s.camera->worldToCamera, camera.worldToCameraMatrix());
    EXPECT_EQ(s.camera->projection, camera.projectionMatrix());
    EXPECT_FLOAT_EQ(s.camera->fieldOfView, 40);
    EXPECT_VEC3_NEAR(s.camera->position, Vector3(0, 2, -5), 1e-6f);

    // Switching off the object that carries the camera must clear the optional on the refill, not
    // leave the previous frame's camera in it.
    cameraObject.SetActive(false);
    EXPECT_FALSE(Snapshot().camera.has_value()) << "no main camera, no camera";
}

// One interface with each kind of thing a widget carries; the screen is half the reference size.
class DrawSnapshotCanvasTest : public DrawSnapshotTest {
protected:
    // The canvases declared as members at the end of the class are initialised before this body
    // runs, so hud, popup and tutorial can be used here.
    DrawSnapshotCanvasTest() {
        auto& panel = Rectangle("panel", hud, {0, 0}, {400, 200});
        panel.AddComponent<CanvasGroup>().alpha = 0.5f;
        ImageOn(panel, Color::red);
        auto& bar = ImageOn(Rectangle("bar", panel, {0, -50}, {300, 20}), Color::green);
        bar.type = Image::Type::Filled;
        bar.fillMethod = Image::FillMethod::Horizontal;
        bar.SetFillAmount(0.25f);
        auto& label = Rectangle("label", panel, {0, 50}, {300, 60}).AddComponent<Text>("Wave <b>1</b>");
        label.SetFontSize(40);
        label.SetColor(Color::yellow);
        label.SetAlignment(TextAlignment::Left);
        label.bold = true;
        auto& button = Rectangle("button", panel, {150, 0}, {80, 40});
        ImageOn(button, Color::white);
        // Only the button is made non-interactable; its image stays enabled and is still drawn.
        button.AddComponent<Button>().interactable = false;
        Rectangle("caption", button, {0, 0}, {80, 40}).AddComponent<Text>("Go");
        // This graphic is disabled on an active object, while "gone" below has an enabled graphic
        // on an inactive one. Both must be missing from the Hud's widgets.
        ImageOn(Rectangle("switchedOff", hud, {0, 0}, {10, 10}), Color::black).SetEnabled(false);
        auto& gone = Rectangle("gone", hud, {0, 0}, {10, 10});
        ImageOn(gone, Color::black);
        gone.SetActive(false);

        // A scroll view showing a window of 200x100 units at (-600, 300) into a wider row.
        auto& scroll = Rectangle("scroll", hud, {-600, 300}, {220, 120});
        auto& viewport = Rectangle("viewport", scroll, {0, 0}, {200, 100});
        // The content's centre is 200 to the right of the viewport's, which puts both left edges
        // at -100. The card then lies at -600 + 200 - 250 = -650 from the canvas centre, the value
        // expected later.
        auto& content = Rectangle("content", viewport, {200, 0}, {600, 100});
        ImageOn(Rectangle("card", content, {-250, 0}, {100, 100}), Color::magenta);
        auto& view = scroll.AddComponent<ScrollRect>();
        view.viewport = Ref<RectTransform>(*viewport.GetComponent<RectTransform>());
        view.content = Ref<RectTransform>(*content.GetComponent<RectTransform>());

        ImageOn(Rectangle("popupBackground", popup, {0, 0}, {600, 400}), Color::gray);

        auto& shade = Rectangle("shade", tutorial, {0, 0}, {1920, 1080});
        ImageOn(shade, Color(0, 0, 0, 0.7f));
        auto& hole = Rectangle("hole", tutorial, {300, -200}, {100, 50});
        // The hole is a sibling of the shade with no graphic of its own. The filter's reference is
        // what links the two, so the opening is recorded on the shade.
        shade.AddComponent<UnmaskRaycastFilter>().targetUnmask = Ref<Unmask>(hole.AddComponent<Unmask>());
        // Has no canvas above it, so it belongs with the world texts and not with any widget list.
        GameObject::Create("world").AddComponent<Text>("-25");
    }

    // Searches the last snapshot taken. A missing name is reported as a failure and an empty
    // static item is returned, so the caller can go on reading and report its other checks.
    const CanvasItem& Find(const std::string& name) {
        for (const CanvasItem& c : snapshot_.canvases)
            if (c.name == name) return c;
        ADD_FAILURE() << "no canvas " << name;
        static const CanvasItem none;
        return none;
    }
    // Takes the first widget of that name in the given canvas, with the same fallback as Find.
    const WidgetItem& Widget(const CanvasItem& canvas, const std::string& name) {
        for (const WidgetItem& w : canvas.widgets)
            if (w.objectName == name) return w;
        ADD_FAILURE() << "no widget " << name << " in " << canvas.name;
        static const WidgetItem none;
        return none;
    }
    // A rectangle in pixels from one in canvas units centred at `centre` from the screen's centre.
    static Rect Pixels(Vector2 centre, Vector2 size) {
        // The origin is a corner, so half the size is taken off the centre before halving into
        // pixels. For a centre of (0, 0) and a size of 400x200 this gives x = 480 - 100 = 380, y =
        // 270 - 50 = 220 and a size of 200x100.
        return {kWidth / 2.0f + (centre.x - size.x / 2) / 2, kHeight / 2.0f + (centre.y - size.y / 2) / 2, size.x / 2,
                size.y / 2};
    }

    // Members are initialised in the order they are declared, so hud must stay above popup, which
    // is nested under it.
    GameObject& hud = MakeCanvas("Hud", 0);
    GameObject& popup = MakeCanvas("Popup", 5, &hud);
    GameObject& tutorial = MakeCanvas("Tutorial", 10);
    GameObject& backdrop = MakeCanvas("Backdrop", -1);
    // Its order of 20 is the highest here, so if disabled canvases were recorded it would show up
    // as the last one.
    GameObject& off = [this]() -> GameObject& {
        auto& go = MakeCanvas("Off", 20);
        ImageOn(Rectangle("offImage", go, {0, 0}, {10, 10}), Color::black);
        go.GetComponent<Canvas>()->SetEnabled(false);
        return go;
    }();
};

TEST_F(DrawSnapshotCanvasTest, CanvasesComeBottomFirstWithTheirOwnWidgetsInHierarchyOrder) {
    const DrawSnapshot& s = Snapshot();
    std::vector<std::string> canvases;
    for (const CanvasItem& c : s.canvases) canvases.push_back(c.name);
    // The orders are -1, 0, 5 and 10, although Backdrop was created after the other three.
    EXPECT_EQ(canvases, (std::vector<std::string>{"Backdrop", "Hud", "Popup", "Tutorial"}))
        << "sort order decides; a disabled canvas draws nothing";
    // The scroll view, its viewport and its content carry no graphic, so of that branch only the
    // card is listed.
    EXPECT_EQ(Names(Find("Hud")), (std::vector<std::string>{"panel", "bar", "label", "button", "caption", "card"}))
        << "the nested canvas's widgets are its own, not the Hud's";
    EXPECT_EQ(Names(Find("Popup")), (std::vector<std::string>{"popupBackground"}));
    EXPECT_FLOAT_EQ(Find("Hud").scaleFactor, 0.5f);
    EXPECT_FLOAT_EQ(Find("Popup").scaleFactor, 0.5f) << "a nested canvas is scaled with its parent";
    ASSERT_EQ(s.worldTexts.size(), 1u) << "only a text outside every screen canvas is in the world";
    EXPECT_EQ(s.worldTexts[0].text, "-25");
}

TEST_F(DrawSnapshotCanvasTest, WidgetsCarryTheirPixelsColoursAlphaAndState) {
    Snapshot();
    const CanvasItem& hudItem = Find("Hud");

    const WidgetItem& panel = Widget(hudItem, "panel");
    EXPECT_EQ(panel.kind, WidgetItem::Kind::Image);
    EXPECT_EQ(panel.rect, Pixels({0, 0}, {400, 200}));
    EXPECT_EQ(panel.color, Color::red) << "the graphic's own colour, the group's alpha apart";
    EXPECT_FLOAT_EQ(panel.alpha, 0.5f);
    EXPECT_FALSE(panel.clip.has_value());

    const WidgetItem& bar = Widget(hudItem, "bar");
    EXPECT_EQ(bar.rect, Pixels({0, -50}, {300, 20}));
    EXPECT_EQ(bar.imageType, Image::Type::Filled);
    EXPECT_EQ(bar.fillMethod, Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(bar.alpha, 0.5f) << "the group fades its children too";

    const WidgetItem& label = Widget(hudItem, "label");
    EXPECT_EQ(label.kind, WidgetItem::Kind::Text);
    EXPECT_EQ(label.text, "Wave <b>1</b>");
    EXPECT_FLOAT_EQ(label.fontSize, 20.0f) << "40 canvas units on a half-size screen are 20 pixels";
    EXPECT_EQ(label.color, Color::yellow);
    EXPECT_EQ(label.alignment, TextAlignment::Left);
    EXPECT_TRUE(label.bold);

    // The record joins two objects' worth of meaning: selectable tells that the widget is a
    // button's graphic, interactable whether it would respond.
    const WidgetItem& button = Widget(hudItem, "button");
    EXPECT_TRUE(button.selectable);
    EXPECT_FALSE(button.interactable) << "the button is switched off";
    const WidgetItem& caption = Widget(hudItem, "caption");
    EXPECT_FALSE(caption.selectable) << "the label is not the button's graphic";
    // The button's own switch does not reach its caption; only a group above can do that, as the
    // end of this test shows.
    EXPECT_TRUE(caption.interactable);
    EXPECT_FALSE(label.selectable);

    const Rect view = Pixels({-600, 300}, {200, 100});
    const WidgetItem& card = Widget(hudItem, "card");
    EXPECT_EQ(card.rect, Pixels({-650, 300}, {100, 100}));
    ASSERT_TRUE(card.clip.has_value()) << "inside a scroll view";
    EXPECT_EQ(*card.clip, view);

    const WidgetItem& shade = Widget(Find("Tutorial"), "shade");
    EXPECT_EQ(shade.color, Color(0, 0, 0, 0.7f));
    ASSERT_TRUE(shade.hole.has_value());
    EXPECT_EQ(*shade.hole, Pixels({300, -200}, {100, 50}));
    tutorial.transform().Find("hole")->gameObject().SetActive(false);
    // Tutorial has the highest order among the canvases drawn, so it is the last entry. The hole
    // must vanish on the refill and not linger from the previous frame.
    EXPECT_FALSE(Widget(Snapshot().canvases.back(), "shade").hole.has_value()) << "an inactive unmask makes no hole";

    // The group's interactable gates the widgets under it.
    hud.transform().Find("panel")->gameObject().GetComponent<CanvasGroup>()->interactable = false;
    Snapshot();
    // The caption was interactable before, and only the group two levels up has changed.
    EXPECT_FALSE(Widget(Find("Hud"), "caption").interactable);
}

TEST_F(DrawSnapshotCanvasTest, ASteadyFrameReusesTheRecordsItFilled) {
    const DrawSnapshot& first = Snapshot();
    // Addresses are kept here and not copies, since the test is about whether the second call
    // fills the same objects again.
    const WidgetItem* label = &Widget(Find("Hud"), "label");
    const char* storage = label->text.data();
    const DrawSnapshot& second = Snapshot();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&Widget(Find("Hud"), "label"), label);
    EXPECT_EQ(Widget(Find("Hud"), "label").text.data(), storage) << "the text is assigned in place";

    // Backdrop was the first entry, so the remaining canvases each move one place down the list
    // and must not show what was recorded there before.
    Destroy(&backdrop);
    // The widget list of Popup has to grow as well, so refilling in place must handle more items
    // than the last frame had.
    ImageOn(Rectangle("late", popup, {0, 0}, {10, 10}), Color::white);
    Snapshot();
    EXPECT_EQ(snapshot_.canvases.size(), 3u) << "a canvas gone is no longer listed";
    EXPECT_EQ(Names(Find("Popup")), (std::vector<std::string>{"popupBackground", "late"}));
}

// Whatever the stacking, the canvas drawn last is the one the pointer's ray cast finds first.
struct StackCase {
    const char* name;
    // Per canvas: its sort order, and the index of the canvas it is nested under (-1 for a root).
    std::vector<std::pair<int, int>> canvases;
    // An index into canvases; -1 means that none is kept.
    int persistent = -1;  // a root canvas kept across loads
    friend void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }
};

// The base fixture already derives from ::testing::Test, so the parameter comes from the interface
// class; TestWithParam would bring in a second Test base.
class CanvasStackTest : public DrawSnapshotTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(CanvasStackTest, DrawOrderIsTheReverseOfTheRayCast) {
    const StackCase& c = GetParam();
    auto& es = uitest::MakeEventSystem();
    std::vector<GameObject*> made;
    for (std::size_t i = 0; i < c.canvases.size(); ++i) {
        const auto [order, parent] = c.canvases[i];
        // The parent is looked up among the canvases made so far, so a case may only name an index
        // lower than its own.
        auto& canvas = MakeCanvas("c" + std::to_string(i), order, parent < 0 ? nullptr : made[static_cast<std::size_t>(parent)]);
        ImageOn(Rectangle("c" + std::to_string(i) + ".image", canvas, {0, 0}, {200, 200}), Color::white);
        if (static_cast<int>(i) == c.persistent) DontDestroyOnLoad(canvas);
        made.push_back(&canvas);
    }
    PointerEventData data(&es);
    // Each image is centred on its canvas, so the middle of the screen lies inside all of them and
    // the ray cast can report one hit per canvas.
    data.position = {kWidth / 2.0f, kHeight / 2.0f};
    std::vector<RaycastResult> hits;
    es.RaycastAll(data, hits);
    std::vector<std::string> rayCast;
    for (const RaycastResult& r : hits) rayCast.push_back(r.gameObject->name());

    std::vector<std::string> drawn;
    for (const CanvasItem& canvas : Snapshot().canvases)
        for (const WidgetItem& w : canvas.widgets) drawn.push_back(w.objectName);
    // Each canvas holds a single image. Checking the count first matters because a canvas missing
    // from both lists would leave them equal.
    ASSERT_EQ(drawn.size(), c.canvases.size());
    EXPECT_EQ(std::vector<std::string>(drawn.rbegin(), drawn.rend()), rayCast);
}

// Ties are the point of several cases. In NestedOverrides, c1 and c4 both have order 4 under
// different roots; in PersistentAmongEquals, c0 and c2 both have order 1 but only c0 is
// persistent. Drawing and ray cast must settle such ties alike. BySortOrder has none: its orders
// 3, -2, 7 and 0 draw as c1, c3, c0, c2.
INSTANTIATE_TEST_SUITE_P(
    Stacks, CanvasStackTest,
    ::testing::Values(StackCase{"ByHierarchy", {{0, -1}, {0, -1}, {0, -1}}},
                      StackCase{"BySortOrder", {{3, -1}, {-2, -1}, {7, -1}, {0, -1}}},
                      StackCase{"NestedOverrides", {{0, -1}, {4, 0}, {2, -1}, {-1, 0}, {4, 2}}},
                      StackCase{"PersistentAmongEquals", {{1, -1}, {0, -1}, {1, -1}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
