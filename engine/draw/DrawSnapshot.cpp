/*
 * Flattens the engine's state into one DrawSnapshot per call: camera, world items and canvas
 * widgets, copied out as plain records. BuildDrawSnapshot drives a Builder, which walks the object
 * trees of two scenes for world items and then each canvas for its widgets. The lists are
 * overwritten in place from the previous build, with a counter for each, so a build must end by
 * trimming what it did not reuse. A text goes either to the world list or to a canvas, depending
 * on the canvases above it.
 */
#include "engine/draw/DrawSnapshot.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/particles/LineRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Unmask.h"

namespace engine {
namespace {

// The next record of a list that keeps its storage from frame to frame: a record reused keeps the
// capacity of its strings and vectors. `used` counts the records handed out; Trim drops the rest.
template <class T>
T& Next(std::vector<T>& list, std::size_t& used) {
    // A reused record still holds its old values, so the caller must set each field a reader may
    // look at. Growing the list can move its records: a returned reference holds only until the
    // next call on the same list.
    if (used == list.size()) list.emplace_back();
    return list[used++];
}

template <class T>
void Trim(std::vector<T>& list, std::size_t used) {
    // With five records left from the last build and three used in this one, the final two are
    // destroyed. The vector keeps its own capacity.
    if (list.size() > used) list.erase(list.begin() + static_cast<std::ptrdiff_t>(used), list.end());
}

// Looks at the component alone; the tree walks test its object with LiveInInterface beforehand.
bool LiveComponent(const Component& c) { return !c.IsDestroyed() && !c.IsMarkedForDestroy() && c.enabled(); }

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give a zero size, not a negative one: x ranges 0 to 10 and 20 to
    // 30 give x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Whether a Text on the object is drawn by a screen-space canvas (then it is one of its widgets),
// drawn in the world, or not drawn at all (under a disabled canvas).
enum class TextPlace { Overlay, World, Hidden };

// Climbs from the object to the nearest canvas that is a root or overrides sorting, and that one
// decides by its render mode. With no such canvas on the way up, the text belongs to the world.
TextPlace PlaceOfText(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const GameObject& at = t->gameObject();
        const Canvas* canvas = at.GetComponent<Canvas>();
        if (!canvas) {
            // A root rectangle without a canvas counts as an overlay canvas (see CanvasOrder).
            if (!t->parent() && at.GetComponent<RectTransform>()) return TextPlace::Overlay;
            continue;
        }
        // Tested before isRootOrOverride, so a disabled nested canvas hides the text too, although
        // an enabled one would merely be passed over.
        if (!canvas->enabled()) return TextPlace::Hidden;
        if (canvas->isRootOrOverride())
            return canvas->renderMode == RenderMode::ScreenSpaceOverlay ? TextPlace::Overlay : TextPlace::World;
    }
    return TextPlace::World;
}

// Serves a single build: the counters start at zero with the object, and Finish has to be the last
// call, or records from the previous build stay at the ends of the lists.
class Builder {
public:
    explicit Builder(DrawSnapshot& out) : out_(out) {}

    void AddScene(Scene& scene) {
        // Objects with a parent are passed over here because SceneObject reaches them through that
        // parent; taking them as well would record them twice.
        for (const auto& root : scene.objects())
            if (root && !root->IsDestroyed() && !root->transform().parent()) SceneObject(root->transform());
    }

    void AddCanvas(const SortedCanvas& entry) {
        CanvasItem& item = Next(out_.canvases, canvases_);
        const GameObject& go = entry.root->gameObject();
        item.name.assign(go.name());
        item.sortingOrder = entry.sortingOrder;
        const RectTransform* rt = go.GetComponent<RectTransform>();
        // The absolute value keeps the factor positive under a mirrored scale: -2 gives 2. Without
        // a RectTransform the canvas's own factor is used, and 1 when the entry has no canvas
        // either.
        item.scaleFactor = rt ? std::fabs(rt->lossyScale().y) : entry.canvas ? entry.canvas->scaleFactor() : 1.0f;
        // Counted per canvas, since the widget list lives inside the canvas's record and is
        // trimmed as soon as its walk ends.
        std::size_t widgets = 0;
        Widgets(*entry.root, *entry.root, std::nullopt, item, widgets);
        Trim(item.widgets, widgets);
    }

    void Finish() {
        Trim(out_.shapes, shapes_);
        Trim(out_.lines, lines_);
        Trim(out_.particles, particles_);
        Trim(out_.worldTexts, worldTexts_);
        Trim(out_.canvases, canvases_);
    }

private:
    // Parents before children, children in order; an inactive or destroyed object hides everything below it.
    void SceneObject(Transform& t) {
        GameObject& go = t.gameObject();
        // Returning here also skips the children, which is how a hidden object hides its whole
        // subtree.
        if (!LiveInInterface(go)) return;
        if (go.shape) AddShape(go, *go.shape);
        for (const auto& c : go.components()) {
            if (!LiveComponent(*c)) continue;
            if (const auto* line = dynamic_cast<const LineRenderer*>(c.get())) Line(*line);
            else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) Particles(go, *ps);
            else if (const auto* text = dynamic_cast<const Text*>(c.get())) WorldText(go, *text);
        }
        for (Transform* child : t.children()) SceneObject(*child);
    }

    void AddShape(const GameObject& go, const Shape& shape) {
        ShapeItem& item = Next(out_.shapes, shapes_);
        item.kind = shape.kind;
        item.size = shape.size;
        item.center = shape.center;
        item.color = shape.color;
        item.world = go.transform().localToWorldMatrix();
        // A shape without a label takes its object's name.
        item.label.assign(shape.label.empty() ? go.name() : shape.label);
    }

    void Line(const LineRenderer& line) {
        LineItem& item = Next(out_.lines, lines_);
        const int n = line.positionCount();
        // Resized in place to reuse the storage; a line with no positions still gets a record,
        // with an empty point list.
        item.points.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) item.points[static_cast<std::size_t>(i)] = line.GetWorldPosition(i);
        item.loop = line.loop();
        item.startColor = line.startColor();
        item.endColor = line.endColor();
        item.startWidth = line.startWidth();
        item.endWidth = line.endWidth();
    }

    void Particles(const GameObject& go, const ParticleSystem& ps) {
        // Must come before Next, which would otherwise hand out a record that nobody fills and
        // Trim would keep.
        if (!ps.IsAlive(false)) return;
        ParticleItem& item = Next(out_.particles, particles_);
        item.position = go.transform().position();
        item.time = ps.time();
        item.emitting = ps.isEmitting();
        item.name.assign(go.name());
    }

    void WorldText(const GameObject& go, const Text& text) {
        // An overlay text is left to the canvas walk, so it does not show up in both lists.
        if (PlaceOfText(go) != TextPlace::World) return;
        WorldTextItem& item = Next(out_.worldTexts, worldTexts_);
        item.position = go.transform().position();
        // Only the x scale is taken, and the font size below stays unscaled, unlike a widget's,
        // which is already multiplied by its scale.
        item.worldScale = go.transform().lossyScale().x;
        item.text.assign(text.text());
        item.color = text.color();
        item.fontSize = text.fontSize();
        item.bold = text.bold;
    }

    // The canvas's own elements in hierarchy order, leaving out canvases that sort on their own.
    // `clip` is what the scroll views above `t` leave visible.
    void Widgets(Transform& t, const Transform& root, std::optional<Rect> clip, CanvasItem& item, std::size_t& used) {
        GameObject& go = t.gameObject();
        if (!LiveInInterface(go)) return;
        // The root is exempt so that the walk can begin on an object that would end it if met
        // further down.
        if (&t != &root && EndsCanvasWalk(go)) return;
        const Graphic* target = go.GetComponent<Graphic>();  // a selectable's graphic: the first on its object
        for (const auto& c : go.components()) {
            if (!LiveComponent(*c)) continue;
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
            // All live graphics on the object are offered in component order, but only the first
            // Graphic found on it can carry the selectable flag.
            if (graphic) Widget(go, *graphic, graphic == target, clip, item, used);
        }
        go.ForEachComponent<ScrollRect>([&](const ScrollRect& scroll) {
            const RectTransform* view = scroll.viewport ? scroll.viewport.get() : go.GetComponent<RectTransform>();
            // Narrowed after the object's own graphics were recorded, so a scroll view does not
            // clip itself, only what lies below it. Nested views intersect: 0 to 100 and 50 to 150
            // leave 50 to 100. As `clip` is passed by value, siblings of this object are
            // unaffected.
            if (view) clip = clip ? Intersect(*clip, view->screenRect()) : view->screenRect();
            return true;
        });
        for (Transform* child : t.children()) Widgets(*child, root, clip, item, used);
    }

    void Widget(const GameObject& go, const Graphic& graphic, bool isTarget, const std::optional<Rect>& clip,
                CanvasItem& canvas, std::size_t& used) {
        const auto* image = dynamic_cast<const Image*>(&graphic);
        const auto* raw = image ? nullptr : dynamic_cast<const RawImage*>(&graphic);
        const auto* text = image || raw ? nullptr : dynamic_cast<const Text*>(&graphic);
        const RectTransform* rt = go.GetComponent<RectTransform>();
        // Other kinds of graphic, and objects without a rectangle, leave before a record is taken.
        if (!(image || raw || text) || !rt) return;

        WidgetItem& w = Next(canvas.widgets, used);
        w.rect = rt->screenRect();
        w.clip = clip;
        w.alpha = CanvasGroup::AlphaOf(go);
        const Selectable* selectable = nullptr;
        go.ForEachComponent<Selectable>([&](const Selectable& s) {
            selectable = &s;
            // Stops at the first Selectable on the object.
            return false;
        });
        // An object without a selectable counts as interactable unless its canvas groups forbid
        // it; with one, both must agree.
        w.interactable = (!selectable || selectable->interactable) && CanvasGroup::AllowsInteraction(go);
        w.selectable = selectable && isTarget;
        w.objectName.assign(go.name());
        // Cleared by hand because the record may be last frame's. The image and font fields are
        // set only in their own branches, so a reader must check `kind` before using them.
        w.hole.reset();
        w.sprite.clear();
        w.text.clear();
        if (image) {
            w.kind = WidgetItem::Kind::Image;
            w.color = image->color;
            w.sprite.assign(image->sprite);
            w.imageType = image->type;
            w.fillMethod = image->fillMethod;
            w.fillAmount = image->fillAmount();
            w.fillOrigin = image->fillOrigin;
            w.fillClockwise = image->fillClockwise;
        } else if (raw) {
            w.kind = WidgetItem::Kind::RawImage;
            w.color = raw->color;
            w.sprite.assign(raw->texture);
        } else {
            w.kind = WidgetItem::Kind::Text;
            w.color = text->color();
            w.text.assign(text->text());
            // The rectangle's pixels per unit: the canvas's scale and every rectangle's own above it.
            w.fontSize = text->fontSize() * std::fabs(rt->lossyScale().y);
            w.alignment = text->alignment();
            w.bold = text->bold;
            w.upperCase = text->upperCase;
            w.richText = text->richText;
        }
        if (image || raw) {
            go.ForEachComponent<UnmaskRaycastFilter>([&](const UnmaskRaycastFilter& filter) {
                const Unmask* unmask = filter.targetUnmask.get();
                // A filter that is not live, or whose unmask is missing, inactive or about to be
                // destroyed, is passed over with `true`; the first usable one sets the hole and
                // ends the search.
                if (!LiveComponent(filter) || !unmask || !unmask->isActiveAndEnabled() || unmask->IsMarkedForDestroy() ||
                    unmask->gameObject().IsMarkedForDestroy())
                    return true;
                w.hole = unmask->holeRect();
                return false;
            });
        }
    }

    DrawSnapshot& out_;
    std::size_t shapes_ = 0, lines_ = 0, particles_ = 0, worldTexts_ = 0, canvases_ = 0;
};

// Copies values rather than keeping the camera, so the item stays usable if the camera is later
// destroyed.
void CameraOf(const Camera& camera, CameraItem& item) {
    const Transform& t = camera.transform();
    item.worldToCamera = camera.worldToCameraMatrix();
    item.projection = camera.projectionMatrix();
    item.position = t.position();
    item.rotation = t.rotation();
    item.fieldOfView = camera.fieldOfView();
    item.nearClip = camera.nearClipPlane();
    item.farClip = camera.farClipPlane();
    item.orthographic = camera.orthographic();
    item.orthographicSize = camera.orthographicSize();
}

}  // namespace

void BuildDrawSnapshot(Engine& engine, DrawSnapshot& out) {
    out.frame = engine.time().frameCount();
    out.screenWidth = engine.screen().width();
    out.screenHeight = engine.screen().height();

    Camera* camera = engine.cameras().main();
    // Without a live main camera the optional is emptied, so that the previous frame's camera does
    // not linger in the reused snapshot.
    if (camera && LiveInInterface(camera->gameObject())) CameraOf(*camera, out.camera.emplace());
    else out.camera.reset();

    Builder builder(out);
    SceneManager& scenes = engine.scenes();
    // World items are recorded from these two scenes, the active one's first in each list.
    builder.AddScene(scenes.GetActiveScene());
    builder.AddScene(scenes.persistentScene());

    // Bottom first: the reverse of the pointer's ray cast, which searches the topmost first.
    thread_local std::vector<SortedCanvas> sorted;
    // The vector is thread_local to keep its capacity between calls; the clear below drops the
    // entries but not the storage.
    CollectCanvasesTopmostFirst(scenes, sorted);
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) builder.AddCanvas(*it);
    sorted.clear();  // no pointers kept between frames
    builder.Finish();
}

}  // namespace engine
