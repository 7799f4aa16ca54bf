/*
 * Turns one frame's snapshot into a flat draw list: mesh draws, coloured world triangles, and an
 * ordered list of interface commands in drawable pixels. Builder makes a single pass, setting the
 * view and projection first because ribbons, particles and world texts read them back from the
 * output. World texts land in the same command list as the widgets, ahead of them. Text of both
 * kinds is parsed into shared scratch runs, which Layout then cuts, wraps, aligns and emits. The
 * output's mesh and command entries are reused from the frame before, with counters marking how
 * many are in use and the surplus cut off at the end.
 */
#include "render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "render/SpriteIcons.h"

namespace render {

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using engine::WidgetItem;

// The tint a selectable's graphic takes while it cannot be used.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// What a render texture shows until the front end has one: a dark panel, tinted.
constexpr Color kRawImagePlaceholder{0.16f, 0.17f, 0.2f, 1.0f};

// Particles are not simulated: a burst of a few sprites that spreads, cools and fades.
constexpr float kParticleFadeSeconds = 1.5f;
// The floor takes over once the fade drops below it, at 65% of the fade time, or 0.975 seconds.
constexpr float kParticleMinAlphaWhileEmitting = 0.35f;
// Half the side in world units, so a sprite is 0.24 across.
constexpr float kParticleSpriteHalfSize = 0.12f;
// Burst blends from this colour to the cool one with age and then replaces the alpha, so the alpha
// of these two has no effect.
constexpr Color kParticleHot{1.0f, 0.9f, 0.5f, 1.0f};
constexpr Color kParticleCool{1.0f, 0.35f, 0.1f, 1.0f};

// Multiplies the matrix by a column vector. A w of 1 applies the translation column.
Vector4 Transform(const Matrix4x4& m, const Vector3& p, float w) {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3) * w,
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3) * w,
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3) * w,
            m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3) * w};
}

// Drops w without dividing by it, which suits a view matrix but not a projection.
Vector3 EyePoint(const Matrix4x4& view, const Vector3& p) {
    const Vector4 e = Transform(view, p, 1.0f);
    return {e.x, e.y, e.z};
}

// Needed ahead of std::clamp and std::max, which hand a NaN in their first argument straight back.
bool Finite(float v) { return std::isfinite(v); }

// The camera's projection at the window's aspect, from its own lens; a lens that cannot project
// (no depth range, no angle) is brought back to the nearest one that can.
Matrix4x4 ProjectionFor(const engine::CameraItem& camera, float aspect) {
    // A zero or negative near plane becomes 0.001, while NaN or infinity becomes 0.3.
    const float nearClip = Finite(camera.nearClip) ? std::max(camera.nearClip, 1e-3f) : 0.3f;
    float farClip = Finite(camera.farClip) ? camera.farClip : 1000.0f;
    // The far plane must lie beyond the near one or the projection divides by zero depth. Near 0.3
    // with far 0.1 gives a far plane of 0.3 * 1.001 + 0.001 = 0.3013.
    if (farClip <= nearClip * 1.001f) farClip = nearClip * 1.001f + 1e-3f;
    if (camera.orthographic) {
        const float size = camera.orthographicSize;
        // The size is half the view's height: size 5 at aspect 2 shows 10 units by 20. The sign is
        // dropped, and zero or a non-finite size falls back to 5.
        const float half = Finite(size) && size != 0.0f ? std::abs(size) : 5.0f;
        return Matrix4x4::Ortho(-half * aspect, half * aspect, -half, half, nearClip, farClip);
    }
    const float fov = Finite(camera.fieldOfView) ? std::clamp(camera.fieldOfView, 0.01f, 179.0f) : 60.0f;
    return Matrix4x4::Perspective(fov, aspect, nearClip, farClip);
}

// Working storage kept between frames, so a steady frame allocates nothing.
struct TextSegment {
    // Segments also break where a run ends, so one visible word may be several Word segments in a
    // row.
    enum class Kind { Word, Space, Newline };
    Kind kind;
    // An index into the scratch runs.
    std::size_t run;
    std::size_t begin, end;  // bytes of the run's text
    // Used for wrapping only; a newline keeps 0.
    float width;
};
struct TextLine {
    // An empty line has first equal to last. Spaces before a wrap and the newline itself fall
    // outside the range.
    std::size_t first, last;  // segments drawn: [first, last)
};
// Holds one text at a time: the runs are parsed, then Layout reads them, and the next text
// overwrites them.
struct Scratch {
    TextRuns runs;
    std::string upper;
    std::vector<TextSegment> segments;
    std::vector<TextLine> lines;
};
// Each thread has its own copy, so lists may be built on several threads at once. A measure
// callback must not build a draw list itself, since that would overwrite the runs being laid out.
thread_local Scratch scratch;

// Good for one Build per object: the counters start at zero with the object and Build does not
// reset them.
class Builder {
public:
    Builder(const engine::DrawSnapshot& snapshot, const Viewport& viewport, const MeasureText& measure,
            DrawList& out, TextCasing casing)
        : snapshot_(snapshot), viewport_(viewport), measure_(measure), out_(out), casing_(casing) {}

    void Build() {
        out_.worldTriangles.clear();
        out_.hasCamera = snapshot_.camera.has_value();
        if (out_.hasCamera) {
            // Points into the snapshot, which has to outlive the builder.
            camera_ = &*snapshot_.camera;
            out_.view = camera_->worldToCamera;
            out_.projection = ProjectionFor(*camera_, viewport_.aspect());
            Meshes();
            for (const auto& line : snapshot_.lines) Ribbon(line);
            for (const auto& particle : snapshot_.particles) Burst(particle);
            for (const auto& text : snapshot_.worldTexts) WorldText(text);
        } else {
            // Without a camera the world is left out but the canvases are still drawn. The
            // matrices are reset because the output may hold those of an earlier frame.
            out_.view = Matrix4x4{};
            out_.projection = Matrix4x4{};
        }
        // Cuts off entries left over from a longer earlier frame, which would otherwise be drawn
        // again.
        out_.meshes.resize(meshCount_);
        for (const auto& canvas : snapshot_.canvases) Canvas(canvas);
        out_.ui.resize(uiCount_);
    }

private:
    // ---- the world ----

    // A shape's size is its full extent; the capsule and cylinder meshes are two units tall.
    static Vector3 MeshScale(const engine::ShapeItem& shape) {
        // Halving the height makes up for the two-unit mesh: a capsule 3 high is scaled by 1.5 and
        // comes out 3 high.
        const bool tall = shape.kind == engine::Shape::Kind::Capsule || shape.kind == engine::Shape::Kind::Cylinder;
        return {shape.size.x, tall ? shape.size.y * 0.5f : shape.size.y, shape.size.z};
    }

    void Meshes() {
        for (const auto& shape : snapshot_.shapes) {
            // Storage grows only when the entries of earlier frames run out. A reused entry still
            // holds its old values, so every field has to be written below.
            if (meshCount_ == out_.meshes.size()) out_.meshes.emplace_back();
            MeshDraw& mesh = out_.meshes[meshCount_++];
            mesh.kind = shape.kind;
            // Read from the right: the mesh is scaled, moved to the shape's centre, then placed in
            // the world. The centre offset is therefore not multiplied by the size.
            mesh.model = shape.world * Matrix4x4::Translate(shape.center) * Matrix4x4::Scale(MeshScale(shape));
            mesh.color = shape.color;
            mesh.label.assign(shape.label);
        }
    }

    // Two triangles, counter-clockwise in eye space whichever way round the corners came.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb, Color cc, Color cd) {
        // Three corners decide the facing, so the four are expected to lie in one plane and to
        // follow each other round the edge.
        const Vector3 ea = EyePoint(out_.view, a), eb = EyePoint(out_.view, b), ec = EyePoint(out_.view, c);
        const Vector3 normal = Vector3::Cross(eb - ea, ec - ea);
        auto& tris = out_.worldTriangles;
        // The eye is the origin of eye space, so -ea points from the corner to it. Corners
        // (0,0,-5), (1,0,-5), (1,1,-5) give the normal (0,0,1) and a dot product of 5, and the
        // order is kept.
        if (Vector3::Dot(normal, -ea) >= 0.0f) {
            tris.push_back({a, ca}), tris.push_back({b, cb}), tris.push_back({c, cc});
            tris.push_back({a, ca}), tris.push_back({c, cc}), tris.push_back({d, cd});
        } else {
            // The same two triangles across the same diagonal, each wound the other way; every
            // colour stays with its corner.
            tris.push_back({a, ca}), tris.push_back({c, cc}), tris.push_back({b, cb});
            tris.push_back({a, ca}), tris.push_back({d, cd}), tris.push_back({c, cc});
        }
    }

    void Ribbon(const engine::LineItem& line) {
        const auto& pts = line.points;
        if (pts.size() < 2) return;
        // A loop has one more segment, from the last point back to the first, which the modulo
        // below supplies: four points make four segments, or three when open.
        const std::size_t segments = line.loop ? pts.size() : pts.size() - 1;
        float total = 0.0f;
        for (std::size_t i = 0; i < segments; ++i) total += (pts[(i + 1) % pts.size()] - pts[i]).magnitude();
        float along = 0.0f;
        for (std::size_t i = 0; i < segments; ++i) {
            const Vector3 p0 = pts[i], p1 = pts[(i + 1) % pts.size()];
            const float length = (p1 - p0).magnitude();
            // Width and colour follow the distance along the line, not the point number: with
            // segments of length 1 and 3 the middle point lies at 0.25. A line of no length uses 0
            // instead of dividing by zero.
            const float t0 = total > 0.0f ? along / total : 0.0f;
            along += length;
            const float t1 = total > 0.0f ? along / total : 0.0f;
            // Skipped only after its length has been added, so the segments that follow keep their
            // place along the line.
            if (length <= 1e-6f) continue;
            const Vector3 toCamera = camera_->position - (p0 + p1) * 0.5f;
            // At right angles to both the segment and the direction to the camera, so the strip
            // turns its width to the viewer. Each segment works out its own side.
            Vector3 side = Vector3::Cross(p1 - p0, toCamera);
            const float sideLength = side.magnitude();
            if (!(sideLength > 1e-6f)) continue;  // seen end on
            side /= sideLength;
            // Half the width, because the strip extends both ways from the line. Widths 0.2 to 0.4
            // give 0.15 on each side halfway along.
            const float w0 = 0.5f * (line.startWidth + (line.endWidth - line.startWidth) * t0);
            const float w1 = 0.5f * (line.startWidth + (line.endWidth - line.startWidth) * t1);
            const Color c0 = Color::LerpUnclamped(line.startColor, line.endColor, t0);
            const Color c1 = Color::LerpUnclamped(line.startColor, line.endColor, t1);
            Quad(p0 + side * w0, p0 - side * w0, p1 - side * w1, p1 + side * w1, c0, c0, c1, c1);
        }
    }

    void Burst(const engine::ParticleItem& particle) {
        // Time past the fade is held at its end, so a burst that is still emitting stays fully
        // spread, cool and at the minimum alpha.
        const float age = std::clamp(Finite(particle.time) ? particle.time : 0.0f, 0.0f, kParticleFadeSeconds);
        const float progress = age / kParticleFadeSeconds;
        float alpha = 1.0f - progress;
        if (particle.emitting) alpha = std::max(alpha, kParticleMinAlphaWhileEmitting);
        // Only a burst that no longer emits gets down to zero.
        if (alpha <= 0.0f) return;
        Color color = Color::LerpUnclamped(kParticleHot, kParticleCool, progress);
        color.a = alpha;
        // The camera's right and up in the world: the first two rows of the view's rotation.
        const Matrix4x4& v = out_.view;
        // Normalised so that a scale in the view matrix does not change the sprites' size.
        const Vector3 right = Vector3{v(0, 0), v(0, 1), v(0, 2)}.normalized();
        const Vector3 up = Vector3{v(1, 0), v(1, 1), v(1, 2)}.normalized();
        // Grows from 0.05 to 0.5 units over the fade.
        const float spread = 0.05f + 0.45f * progress;
        // One sprite in the middle and four on the diagonals, in units of the spread.
        static constexpr std::array<Vector2, 5> kOffsets{{{0, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
        for (const Vector2 offset : kOffsets) {
            const Vector3 centre = particle.position + (right * offset.x + up * offset.y) * spread;
            const Vector3 r = right * kParticleSpriteHalfSize, u = up * kParticleSpriteHalfSize;
            Quad(centre - r - u, centre + r - u, centre + r + u, centre - r + u, color, color, color, color);
        }
    }

    void WorldText(const engine::WorldTextItem& item) {
        if (item.text.empty() || !(item.color.a > 0.0f)) return;
        const Vector4 eye = Transform(out_.view, item.position, 1.0f);
        if (!(eye.z < 0.0f)) return;  // behind the camera (or on it)
        const Vector4 clip = Transform(out_.projection, {eye.x, eye.y, eye.z}, eye.w);
        // Keeps the divisions below away from zero.
        if (!(clip.w > 1e-6f)) return;
        // Projected coordinates run from -1 to 1, so 0 lands at pixel 960 of a drawable 1920 wide.
        // The vertical is flipped because pixel rows count downwards.
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(viewport_.drawableWidth);
        const float y = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(viewport_.drawableHeight);
        const float scale = std::abs(item.worldScale);  // a mirrored text still reads
        const float size = item.fontSize * scale;
        if (!Finite(x) || !Finite(y) || !(size > 0.0f)) return;
        TextStyle style;
        style.color = item.color;
        style.bold = item.bold;
        style.fontSize = size;
        style.sizeScale = scale;
        ParseRichText(item.text, true, style, scratch.runs);
        // The box is a single point, so centring puts the text evenly round it. With no widget,
        // the commands carry no object name and open no clip.
        Layout({x, y}, {x, y}, engine::TextAlignment::Center, false, size, nullptr);
    }

    // ---- the interface ----

    void Canvas(const engine::CanvasItem& canvas) {
        // Each canvas starts and ends with no clip open, so a clip cannot carry over into the next
        // one.
        clipOpen_ = false;
        for (const auto& widget : canvas.widgets) Widget(canvas, widget);
        if (clipOpen_) Command(UiCommand::Kind::PopClip, nullptr);
        clipOpen_ = false;
    }

    // The next command, its storage reused; the widget's clip is opened (or changed) first.
    UiCommand& Command(UiCommand::Kind kind, const WidgetItem* widget) {
        // Has to run before a slot is taken, so that the clip commands come ahead of the one they
        // affect. Clip calls back with no widget, which ends the recursion.
        if (widget && kind != UiCommand::Kind::PopClip && kind != UiCommand::Kind::PushClip) Clip(widget->clip);
        if (uiCount_ == out_.ui.size()) out_.ui.emplace_back();
        // The reference holds only until the next call, since growing the vector may move its
        // entries. Finish one command before asking for another.
        UiCommand& c = out_.ui[uiCount_++];
        c.kind = kind;
        // A reused entry is reset field by field; clearing the points and the text keeps their
        // storage.
        c.min = c.max = Vector2{};
        c.color = Color::white;
        c.points.clear();
        c.text.clear();
        c.fontSize = 0.0f;
        c.bold = false;
        if (widget) c.objectName.assign(widget->objectName);
        else c.objectName.clear();
        return c;
    }

    // Clips do not nest: at most one is open, and a change closes it before opening the next.
    // Widgets clipped to A, A, B and nothing give push A, pop, push B, pop.
    void Clip(const std::optional<engine::Rect>& clip) {
        if (clipOpen_ && clip && *clip == clipRect_) return;
        if (!clipOpen_ && !clip) return;
        if (clipOpen_) Command(UiCommand::Kind::PopClip, nullptr);
        clipOpen_ = clip.has_value();
        if (!clip) return;
        clipRect_ = *clip;
        UiCommand& push = Command(UiCommand::Kind::PushClip, nullptr);
        viewport_.ScreenRectToDrawable(*clip, push.min, push.max);
    }

    void Rect(const WidgetItem& widget, Vector2 min, Vector2 max, Color color) {
        // Drops empty, inverted and NaN rectangles before any clip is touched. Holed and Surround
        // count on this for bands that shrink to nothing.
        if (!(max.x > min.x) || !(max.y > min.y)) return;
        UiCommand& c = Command(UiCommand::Kind::Rect, &widget);
        c.min = min;
        c.max = max;
        c.color = color;
    }

    void Widget(const engine::CanvasItem& canvas, const WidgetItem& widget) {
        Color color = widget.color;
        // The disabled tint and the widget's alpha multiply: an opaque colour, disabled, with
        // widget alpha 0.5 ends at 0.5 * 0.5 = 0.25.
        if (widget.selectable && !widget.interactable) color = color * kDisabledTint;
        color.a *= widget.alpha;
        if (!(color.a > 0.0f)) return;
        Vector2 tl, br;
        viewport_.ScreenRectToDrawable(widget.rect, tl, br);
        if (!Finite(tl.x) || !Finite(tl.y) || !Finite(br.x) || !Finite(br.y)) return;
        switch (widget.kind) {
            case WidgetItem::Kind::RawImage:
                // A raw image without a sprite draws nothing, unlike a plain image, which falls
                // back to a solid rectangle.
                if (!widget.sprite.empty()) Rect(widget, tl, br, kRawImagePlaceholder * color);
                break;
            case WidgetItem::Kind::Image:
                // The order decides when several apply: a hole wins over a fill, and a fill over
                // an icon, so a filled image shows plain colour even if its sprite has an icon.
                if (widget.hole) Holed(widget, tl, br, color);
                else if (widget.imageType == engine::Image::Type::Filled) Filled(widget, tl, br, color);
                else if (const auto* icon = SpriteIcon(widget.sprite)) Icon(widget, tl, br, color, *icon);
                else Rect(widget, tl, br, color);
                break;
            case WidgetItem::Kind::Text: Label(canvas, widget, tl, br, color); break;
        }
    }

    // An icon's shapes on the image's rectangle: positions stretch with it, radii and widths follow its
    // smaller side, so circles stay round.
    void Icon(const WidgetItem& widget, Vector2 tl, Vector2 br, Color tint, const std::vector<IconPart>& parts) {
        const float w = br.x - tl.x, h = br.y - tl.y;
        if (!(w > 0.0f) || !(h > 0.0f)) return;
        // On a rectangle of 200 by 100 the side is 100, so a disc of radius 0.5 is 50 pixels in
        // radius, while its centre at (0.5, 0.5) maps to (100, 50).
        const float side = std::min(w, h);
        const auto at = [&](Vector2 u) { return Vector2{tl.x + u.x * w, tl.y + u.y * h}; };
        for (const IconPart& part : parts) {
            const Color color = part.color * tint;
            if (!(color.a > 0.0f)) continue;
            switch (part.kind) {
                case IconPart::Kind::Rect: Rect(widget, at(part.a), at(part.b), color); break;
                case IconPart::Kind::Triangle: {
                    UiCommand& c = Command(UiCommand::Kind::Triangles, &widget);
                    c.color = color;
                    c.points.push_back(at(part.a)), c.points.push_back(at(part.b)), c.points.push_back(at(part.c));
                    Bound(c);
                    break;
                }
                case IconPart::Kind::Line: {
                    const Vector2 a = at(part.a), b = at(part.b), d = b - a;
                    const float length = d.magnitude();
                    if (!(length > 0.0f)) break;
                    const Vector2 n = Vector2{-d.y, d.x} * (part.r * side * 0.5f / length);
                    UiCommand& c = Command(UiCommand::Kind::Triangles, &widget);
                    c.color = color;
                    // Two triangles that end flush with the end points, without caps.
                    for (const Vector2 p : {a + n, a - n, b - n, a + n, b - n, b + n}) c.points.push_back(p);
                    Bound(c);
                    break;
                }
                case IconPart::Kind::Disc: Annulus(widget, at(part.a), part.r * side, 0.0f, color); break;
                case IconPart::Kind::Ring: Annulus(widget, at(part.a), part.r * side, part.inner * side, color); break;
                case IconPart::Kind::Surround: Surround(widget, tl, br, at(part.a), part.r * side, color); break;
            }
        }
    }

    static constexpr int kCircleSegments = 64;  // a multiple of 8: rays at 45 degrees meet a square's corners

    static Vector2 OnCircle(Vector2 centre, float radius, int i) {
        // Passing i equal to the segment count gives a full turn, which closes the circle for
        // callers that ask for i + 1.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
        return {centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
    }

    void Annulus(const WidgetItem& widget, Vector2 centre, float outer, float inner, Color color) {
        // Also drops a ring whose inner radius reaches the outer one, and a disc of no radius.
        if (!(outer > inner)) return;
        UiCommand& c = Command(UiCommand::Kind::Triangles, &widget);
        c.color = color;
        for (int i = 0; i < kCircleSegments; ++i) {
            const Vector2 o0 = OnCircle(centre, outer, i), o1 = OnCircle(centre, outer, i + 1);
            // A ring takes two triangles per segment, a disc one from its centre.
            if (inner > 0.0f) {
                const Vector2 i0 = OnCircle(centre, inner, i), i1 = OnCircle(centre, inner, i + 1);
                for (const Vector2 p : {o0, o1, i1, o0, i1, i0}) c.points.push_back(p);
            } else {
                for (const Vector2 p : {centre, o0, o1}) c.points.push_back(p);
            }
        }
        Bound(c);
    }

    // The rectangle less a disc: bands outside the disc's square, then quads from the circle out to
    // the square's edge along each segment's rays.
    void Surround(const WidgetItem& widget, Vector2 tl, Vector2 br, Vector2 centre, float radius, Color color) {
        // In a square of 100 with a disc of radius 40 at its middle, the top and bottom bands are
        // 10 high over the full width, and the side bands 10 wide between them. The bands do not
        // overlap, so a translucent colour is not blended twice.
        const Vector2 sq0{centre.x - radius, centre.y - radius}, sq1{centre.x + radius, centre.y + radius};
        Rect(widget, tl, {br.x, sq0.y}, color);
        Rect(widget, {tl.x, sq1.y}, br, color);
        Rect(widget, {tl.x, sq0.y}, {sq0.x, sq1.y}, color);
        Rect(widget, {sq1.x, sq0.y}, {br.x, sq1.y}, color);
        UiCommand& c = Command(UiCommand::Kind::Triangles, &widget);
        c.color = color;
        const auto onSquare = [&](int i) {
            const Vector2 d = OnCircle({}, 1.0f, i);
            // Dividing by the larger component pushes the direction out to the square: at 0
            // degrees it reaches (radius, 0), at 45 degrees the corner (radius, radius). That
            // component is at least about 0.7, so there is no division by zero.
            const float t = radius / std::max(std::abs(d.x), std::abs(d.y));
            return Vector2{centre.x + d.x * t, centre.y + d.y * t};
        };
        for (int i = 0; i < kCircleSegments; ++i) {
            const Vector2 p0 = OnCircle(centre, radius, i), p1 = OnCircle(centre, radius, i + 1);
            const Vector2 q0 = onSquare(i), q1 = onSquare(i + 1);
            for (const Vector2 p : {p0, q0, q1, p0, q1, p1}) c.points.push_back(p);
        }
        Bound(c);
    }

    // Sets the command's box to the smallest one round its points; without points the box stays as
    // it was.
    static void Bound(UiCommand& c) {
        if (c.points.empty()) return;
        c.min = c.max = c.points.front();
        for (const Vector2 p : c.points) {
            c.min = {std::min(c.min.x, p.x), std::min(c.min.y, p.y)};
            c.max = {std::max(c.max.x, p.x), std::max(c.max.y, p.y)};
        }
    }

    // Up to four bands round the hole: above it, below it, and either side of it.
    void Holed(const WidgetItem& widget, Vector2 tl, Vector2 br, Color color) {
        if (!(br.x > tl.x) || !(br.y > tl.y)) return;
        Vector2 htl, hbr;
        viewport_.ScreenRectToDrawable(*widget.hole, htl, hbr);
        // Limits the hole to the image. For an image from 0 to 100 and a hole from 120 to 150,
        // both edges clamp to 100, the hole is empty and the whole image is drawn below.
        htl = {std::clamp(htl.x, tl.x, br.x), std::clamp(htl.y, tl.y, br.y)};
        hbr = {std::clamp(hbr.x, tl.x, br.x), std::clamp(hbr.y, tl.y, br.y)};
        if (!(hbr.x > htl.x) || !(hbr.y > htl.y)) {
            Rect(widget, tl, br, color);
            return;
        }
        // The upper and lower bands take the full width and the side bands only the hole's rows,
        // so no pixel is covered twice.
        Rect(widget, tl, {br.x, htl.y}, color);
        Rect(widget, {tl.x, hbr.y}, br, color);
        Rect(widget, {tl.x, htl.y}, {htl.x, hbr.y}, color);
        Rect(widget, {hbr.x, htl.y}, {br.x, hbr.y}, color);
    }

    void Filled(const WidgetItem& widget, Vector2 tl, Vector2 br, Color color) {
        // A non-finite amount counts as empty and draws nothing.
        const float amount = Finite(widget.fillAmount) ? std::clamp(widget.fillAmount, 0.0f, 1.0f) : 0.0f;
        if (!(amount > 0.0f)) return;
        // A negative origin would give a negative remainder, which Radial would use as an array
        // index.
        const int origin = std::max(widget.fillOrigin, 0);
        const float w = br.x - tl.x, h = br.y - tl.y;
        using Method = engine::Image::FillMethod;
        switch (widget.fillMethod) {
            case Method::Horizontal:
                // A width of 200 at amount 0.25 fills 50 pixels from the chosen side.
                if (origin % 2 == 0) Rect(widget, tl, {tl.x + w * amount, br.y}, color);  // from the left
                else Rect(widget, {br.x - w * amount, tl.y}, br, color);
                return;
            case Method::Vertical:
                if (origin % 2 == 0) Rect(widget, {tl.x, br.y - h * amount}, br, color);  // from the bottom
                else Rect(widget, tl, {br.x, tl.y + h * amount}, color);
                return;
            case Method::Radial90:
            case Method::Radial180:
            case Method::Radial360: Radial(widget, tl, br, color, amount, origin % 4); return;
        }
    }

    // A fan from the fill's centre, worked out on the unit square (u right, v up) and stretched to the
    // rectangle, so half a fill reaches the opposite corner whatever the rectangle's shape. Angles are
    // in degrees, anticlockwise from +u; clockwise fills sweep towards smaller angles.
    void Radial(const WidgetItem& widget, Vector2 tl, Vector2 br, Color color, float amount, int origin) {
        using Method = engine::Image::FillMethod;
        Vector2 centre;
        // These defaults serve the full-circle fill; the other two methods set their own.
        float sweep = 360.0f, start = 0.0f;
        const bool cw = widget.fillClockwise;
        switch (widget.fillMethod) {
            case Method::Radial90: {
                // Origins: bottom-left, top-left, top-right, bottom-right.
                static constexpr std::array<Vector2, 4> kCorners{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
                centre = kCorners[static_cast<std::size_t>(origin)];
                sweep = 90.0f;
                // Starts on the edge from which the sweep stays inside the square. At the
                // bottom-left corner a clockwise fill goes from 90 (up) to 0 (right), and an
                // anticlockwise one from 0 to 90.
                start = 90.0f - 90.0f * static_cast<float>(origin) - (cw ? 0.0f : 90.0f);
                break;
            }
            case Method::Radial180: {
                // Origins: bottom, left, top, right.
                static constexpr std::array<Vector2, 4> kEdges{{{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}};
                centre = kEdges[static_cast<std::size_t>(origin)];
                sweep = 180.0f;
                // From the bottom edge a clockwise fill goes from 180 (left) over the top to 0,
                // and an anticlockwise one from 0 to 180.
                start = 180.0f - 90.0f * static_cast<float>(origin) - (cw ? 0.0f : 180.0f);
                break;
            }
            default:
                // Origins: bottom, right, top, left; both ways start there.
                centre = {0.5f, 0.5f};
                // Origin 0 starts straight down at 270 degrees, and each further origin adds a
                // quarter turn anticlockwise.
                start = 270.0f + 90.0f * static_cast<float>(origin);
                break;
        }
        const float direction = cw ? -1.0f : 1.0f;
        // Degrees to cover, counted from the start in the fill's own direction, as are all the
        // progress values.
        const float end = sweep * amount;

        // The rays: the start, the square's corners on the way, the end.
        std::array<float, 6> progress{};
        std::size_t rays = 0;
        progress[rays++] = 0.0f;
        static constexpr std::array<Vector2, 4> kSquare{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
        for (const Vector2 corner : kSquare) {
            const Vector2 d = corner - centre;
            // A fan centred on a corner has no direction towards that corner.
            if (d.sqrMagnitude() < 1e-12f) continue;
            const float angle = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
            // How far the sweep has turned on reaching the corner. For a clockwise full circle
            // from the bottom, the bottom-left corner lies at -135 degrees: (-135 - 270) * -1 =
            // 405, which wraps to 45.
            float p = std::fmod((angle - start) * direction, 360.0f);
            // fmod keeps the sign of its argument, so a negative result is brought into 0 to 360.
            if (p < 0.0f) p += 360.0f;
            // Without a ray at each corner passed, a triangle would cut straight across it.
            // Corners level with the start or the end are left out, as they would add only
            // slivers.
            if (p > 1e-4f && p < end - 1e-4f) progress[rays++] = p;
        }
        progress[rays++] = end;
        // Sorts the corners alone; the start stays first and the end last. The corners were
        // visited in a fixed order, not in the order of the sweep.
        std::sort(progress.begin() + 1, progress.begin() + static_cast<std::ptrdiff_t>(rays) - 1);

        const auto toWindow = [&](Vector2 uv) {
            // v points up and pixel rows count down, hence the subtraction from the bottom edge.
            return Vector2{tl.x + uv.x * (br.x - tl.x), br.y - uv.y * (br.y - tl.y)};
        };
        const auto hit = [&](float p) {
            const float radians = (start + direction * p) * std::numbers::pi_v<float> / 180.0f;
            float dx = std::cos(radians), dy = std::sin(radians);
            // The cosine of 90 degrees can come out as a tiny negative number. From a centre on
            // the left edge the distance to that edge is 0, so the ray would collapse onto the
            // centre.
            if (std::abs(dx) < 1e-6f) dx = 0.0f;
            if (std::abs(dy) < 1e-6f) dy = 0.0f;
            // The longest ray inside the unit square is its diagonal, about 1.41, so one of the
            // edges below sets the final value.
            float t = 2.0f;  // past the far corner
            if (dx > 0.0f) t = std::min(t, (1.0f - centre.x) / dx);
            if (dx < 0.0f) t = std::min(t, -centre.x / dx);
            if (dy > 0.0f) t = std::min(t, (1.0f - centre.y) / dy);
            if (dy < 0.0f) t = std::min(t, -centre.y / dy);
            return Vector2{centre.x + dx * t, centre.y + dy * t};
        };
        UiCommand& c = Command(UiCommand::Kind::Triangles, &widget);
        c.color = color;
        const Vector2 apex = toWindow(centre);
        c.min = c.max = apex;
        Vector2 previous = toWindow(hit(progress[0]));
        // One triangle between each two neighbouring rays. A quarter of a clockwise full circle
        // from the bottom has rays at 0, 45 and 90 degrees, so two triangles.
        for (std::size_t i = 1; i < rays; ++i) {
            const Vector2 next = toWindow(hit(progress[i]));
            c.points.push_back(apex);
            c.points.push_back(previous);
            c.points.push_back(next);
            previous = next;
        }
        Bound(c);  // for clipping and tests
    }

    void Label(const engine::CanvasItem& canvas, const WidgetItem& widget, Vector2 tl, Vector2 br, Color color) {
        if (widget.text.empty() || !(widget.fontSize > 0.0f)) return;
        TextStyle style;
        style.color = color;
        style.bold = widget.bold;
        style.fontSize = widget.fontSize;
        style.sizeScale = canvas.scaleFactor;
        ParseRichText(widget.text, widget.richText, style, scratch.runs);
        // Done after parsing, so that markup is not changed, and before Layout, so that the widths
        // and byte positions are those of the capitals.
        if (widget.upperCase) {
            for (std::size_t i = 0; i < scratch.runs.size(); ++i) {
                std::string& text = scratch.runs[i].text;
                scratch.upper.clear();
                AppendUpperCase(text, casing_, scratch.upper);
                // Swapping trades the two buffers, so both keep their storage for later texts.
                text.swap(scratch.upper);
            }
        }
        Layout(tl, br, widget.alignment, true, widget.fontSize, &widget);
    }

    // ---- text layout ----

    // A part of a run, in pixels; what the measure cannot tell (no measure, no number) counts as
    // no width and the run's size in height.
    Vector2 Measure(const TextRun& run, std::size_t begin, std::size_t end) const {
        if (end <= begin || !measure_) return {0.0f, run.fontSize};
        const Vector2 size = measure_(std::string_view(run.text).substr(begin, end - begin), run.fontSize, run.bold);
        return {Finite(size.x) ? size.x : 0.0f, Finite(size.y) ? size.y : run.fontSize};
    }

    // Lays the runs in scratch out in the box [tl, br] (a point for world texts, which do not wrap) and
    // emits one Text command per run on each line.
    void Layout(Vector2 tl, Vector2 br, engine::TextAlignment alignment, bool wrap, float baseSize,
                const WidgetItem* widget) {
        // Works in stages: cut the runs into segments, group the segments into lines, add up the
        // line heights to place the block, then emit each line and shift it sideways.
        const TextRuns& runs = scratch.runs;
        auto& segments = scratch.segments;
        auto& lines = scratch.lines;
        segments.clear();
        lines.clear();
        if (runs.empty()) return;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const std::string& text = runs[r].text;
            for (std::size_t i = 0; i < text.size();) {
                TextSegment segment{TextSegment::Kind::Word, r, i, i, 0.0f};
                if (text[i] == '\n') {
                    segment.kind = TextSegment::Kind::Newline;
                    segment.end = i + 1;
                } else {
                    // Only the space character separates words; a tab counts as part of a word.
                    const bool space = text[i] == ' ';
                    segment.kind = space ? TextSegment::Kind::Space : TextSegment::Kind::Word;
                    std::size_t j = i;
                    while (j < text.size() && text[j] != '\n' && (text[j] == ' ') == space) ++j;
                    segment.end = j;
                    // Each piece is measured alone to decide the wrapping; the emitting loop
                    // measures the joined text again for its final position.
                    segment.width = Measure(runs[r], i, j).x;
                }
                i = segment.end;
                segments.push_back(segment);
            }
        }

        // Greedy wrap on spaces: a word (which may span runs) that does not fit goes to the next line;
        // the spaces before it are dropped, and a word wider than the box stays on a line of its own.
        const float maxWidth = br.x - tl.x;
        std::size_t lineStart = 0;
        float lineWidth = 0.0f;
        bool lineHasWord = false;
        std::size_t drawnEnd = 0;  // the end of the line's words, spaces after them not drawn
        for (std::size_t i = 0; i < segments.size();) {
            const TextSegment& s = segments[i];
            if (s.kind == TextSegment::Kind::Newline) {
                // A line without words becomes an empty range, which still takes up height, so
                // blank lines show.
                lines.push_back({lineStart, lineHasWord ? drawnEnd : lineStart});
                lineStart = i + 1;
                lineWidth = 0.0f;
                lineHasWord = false;
                ++i;
                continue;
            }
            // The spaces before the next word, then the word.
            std::size_t j = i;
            float spaces = 0.0f;
            while (j < segments.size() && segments[j].kind == TextSegment::Kind::Space) spaces += segments[j++].width;
            std::size_t k = j;
            float word = 0.0f;
            while (k < segments.size() && segments[k].kind == TextSegment::Kind::Word) word += segments[k++].width;
            // At least one space was passed to get here, so the loop still moves on.
            if (k == j) {  // spaces at the end of a line are not drawn
                i = k;
                continue;
            }
            // With a box of 100, a line of 60, spaces of 5 and a word of 40, the total of 105
            // wraps and the word starts the next line at 40. The small tolerance absorbs rounding.
            // Requiring a word on the line keeps an overlong word from leaving an empty line
            // before it.
            if (wrap && lineHasWord && lineWidth + spaces + word > maxWidth + 0.01f) {
                lines.push_back({lineStart, drawnEnd});
                lineStart = j;
                lineWidth = word;
            } else {
                // Spaces at the start of the text or after a newline are counted and drawn; only a
                // wrap drops them.
                lineWidth += spaces + word;
            }
            lineHasWord = true;
            drawnEnd = k;
            i = k;
        }
        // The last line has no newline to close it. A text that ends in a newline gets an empty
        // line here, which counts towards the height.
        lines.push_back({lineStart, lineHasWord ? drawnEnd : lineStart});

        // Line heights, then the block placed by the alignment's row.
        const auto lineHeight = [&](const TextLine& line) {
            float size = 0.0f;
            // The largest run sets the height of the line; an empty line uses the base size.
            for (std::size_t s = line.first; s < line.last; ++s) size = std::max(size, runs[segments[s].run].fontSize);
            return kLineSpacing * (size > 0.0f ? size : baseSize);
        };
        float total = 0.0f;
        for (const TextLine& line : lines) total += lineHeight(line);
        // Relies on the alignment values running row by row, three to a row: value 5 is column 2,
        // row 1, so right and middle.
        const int column = static_cast<int>(alignment) % 3;  // left, centre, right
        const int row = static_cast<int>(alignment) / 3;     // top, middle, bottom
        // A block taller than its box overflows: 120 high in a box from 0 to 100, it starts at -10
        // in the middle row.
        float y = row == 0 ? tl.y : row == 1 ? (tl.y + br.y - total) * 0.5f : br.y - total;

        for (const TextLine& line : lines) {
            const float height = lineHeight(line);
            // One command per run on the line: the line's width is theirs added up.
            const std::size_t firstCommand = uiCount_;
            float width = 0.0f;
            // Neighbouring segments of one run cover adjoining bytes, so they are emitted as one
            // piece with their spaces.
            for (std::size_t s = line.first; s < line.last;) {
                std::size_t e = s;
                while (e < line.last && segments[e].run == segments[s].run) ++e;
                const TextRun& run = runs[segments[s].run];
                const std::size_t begin = segments[s].begin, end = segments[e - 1].end;
                const Vector2 size = Measure(run, begin, end);
                // A run that is invisible emits nothing but still advances the width, leaving its
                // gap in the line.
                if (end > begin && run.color.a > 0.0f && run.fontSize > 0.0f) {
                    UiCommand& c = Command(UiCommand::Kind::Text, widget);
                    c.text.assign(run.text, begin, end - begin);
                    c.color = run.color;
                    c.fontSize = run.fontSize;
                    c.bold = run.bold;
                    // Runs of one line share its baseline: each sits at the bottom of the line's box.
                    const float gap = 0.5f * (kLineSpacing - 1.0f) * run.fontSize;  // above the glyphs
                    // The horizontal position counts from the line's start for now, because the
                    // full width needed for aligning is known only after the last run.
                    c.min = {width, y + height - kLineSpacing * run.fontSize + gap};
                    c.max = {width + size.x, c.min.y + size.y};
                }
                width += size.x;
                s = e;
            }
            const float x = column == 0 ? tl.x : column == 1 ? (tl.x + br.x - width) * 0.5f : br.x - width;
            // Goes by index, since the commands added for this line may have moved the vector.
            for (std::size_t c = firstCommand; c < uiCount_; ++c) {
                UiCommand& command = out_.ui[c];
                if (command.kind != UiCommand::Kind::Text) continue;  // a clip opened before the first run
                // Clip commands already hold window positions and must not be shifted along with
                // the text.
                command.min.x += x;
                command.max.x += x;
            }
            y += height;
        }
    }

    // The inputs and the output are held by reference, so all of them must outlive the builder.
    const engine::DrawSnapshot& snapshot_;
    const Viewport& viewport_;
    const MeasureText& measure_;
    DrawList& out_;
    TextCasing casing_;
    // Stays null without a camera; Ribbon reads it unchecked and is called only when there is one.
    const engine::CameraItem* camera_ = nullptr;
    // Entries in use this frame, not the size of the vectors, until Build trims them.
    std::size_t meshCount_ = 0;
    std::size_t uiCount_ = 0;
    bool clipOpen_ = false;
    // Meaningful only while a clip is open.
    engine::Rect clipRect_;
};

}  // namespace

// Meant to be given the same output again each frame: old contents are overwritten and their
// storage reused. An empty measure is accepted, and text then counts as having no width.
void BuildDrawList(const engine::DrawSnapshot& snapshot, const Viewport& viewport, const MeasureText& measure,
                   DrawList& out, TextCasing casing) {
    Builder(snapshot, viewport, measure, out, casing).Build();
}

}  // namespace render
