#pragma once
// The frame as the GPU will draw it, made from the engine's draw snapshot by a pure function, so what
// the window shows is tested without a window: the 3D parts with their model matrices and shaded
// colours, the lines and particles as camera-facing triangles, and the interface as 2D commands in
// window pixels (origin top-left, y down) in the order they are painted.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Shape.h"
#include "engine/draw/DrawSnapshot.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "render/RichText.h"
#include "render/Viewport.h"

namespace render {

// One shape: a unit mesh of its kind, placed by `model` (the object's world matrix times its size).
struct MeshDraw {
    engine::Shape::Kind kind = engine::Shape::Kind::Box;
    engine::Matrix4x4 model;
    engine::Color color = engine::Color::white;
    std::string label;
};

// Unlit, already coloured triangles in world space: line ribbons, particle sprites, billboards. They
// face the camera and are counter-clockwise in eye space, as the shape meshes are.
struct WorldVertex {
    engine::Vector3 position;
    engine::Color color;
};

// One 2D command of the interface, in window pixels (top-left origin).
struct UiCommand {
    enum class Kind { Rect, Triangles, Text, PushClip, PopClip };
    Kind kind = Kind::Rect;
    engine::Vector2 min;  // Rect, Text and PushClip: the top-left corner
    engine::Vector2 max;  // ... and the bottom-right one
    engine::Color color = engine::Color::white;  // alpha already multiplied by the groups'
    std::vector<engine::Vector2> points;         // Triangles: three per triangle (radial fills)
    // Text: one run of one colour and weight, placed at `min` (its top-left) with `fontSize` pixels.
    std::string text;
    float fontSize = 0.0f;
    bool bold = false;
    std::string objectName;  // the widget it came from, for tests and debugging
};

struct DrawList {
    engine::Color clearColor{0.53f, 0.68f, 0.84f, 1.0f};
    bool hasCamera = false;
    engine::Matrix4x4 view;        // world to OpenGL eye space
    engine::Matrix4x4 projection;  // at the viewport's aspect
    engine::Vector3 lightDirection{0.4f, -1.0f, 0.3f};  // world space, towards the ground
    std::vector<MeshDraw> meshes;
    std::vector<WorldVertex> worldTriangles;  // three per triangle
    std::vector<UiCommand> ui;                // painted in order
};

// Lines of text are this many times their largest font size apart.
inline constexpr float kLineSpacing = 1.15f;

// Width and height in pixels of a text run at a size: the front end measures with its font; tests
// pass a fixed-width stand-in.
using MeasureText = std::function<engine::Vector2(std::string_view text, float fontSize, bool bold)>;

// Fills `out` (its storage reused) from the snapshot for a viewport. Without a camera nothing of the
// world is listed: the front end clears and paints the interface alone. `casing` is the selected
// language's, for upper-case labels.
void BuildDrawList(const engine::DrawSnapshot& snapshot, const Viewport& viewport, const MeasureText& measure,
                   DrawList& out, TextCasing casing = TextCasing::Default);

}  // namespace render
