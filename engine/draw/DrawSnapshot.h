#pragma once
// What a frame shows, copied out of the scenes once per frame after the late hooks (and the camera
// brains): the visible parts with their world matrices, the live camera, lines, particles, texts in
// the world, and every active canvas in draw order with its widgets already resolved to screen
// rectangles, colours and alpha. A front end draws this and never walks the scene itself; tests read
// it to see what a player would see.
//
// Screen units are the engine's: pixels of Screen, origin bottom-left, y up. Storage is reused
// from frame to frame, so a steady frame allocates nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Shape.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

class Engine;

// One active object with a Shape: the shape's own size is not in `world`.
struct ShapeItem {
    Shape::Kind kind = Shape::Kind::Box;
    Vector3 size{1, 1, 1};    // full extents
    Vector3 center{};         // the part's middle in the object's space
    Color color = Color::white;
    Matrix4x4 world;    // the object's localToWorldMatrix
    std::string label;  // the shape's label, else the object's name
};

// An enabled LineRenderer on an active object, its points in world space.
struct LineItem {
    std::vector<Vector3> points;
    bool loop = false;
    Color startColor = Color::white;
    Color endColor = Color::white;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
};

// A particle system that is alive (emitting, or its last particles still live). Particles are not
// simulated: a front end shows a small burst at the system's place.
struct ParticleItem {
    Vector3 position;
    float time = 0.0f;       // seconds into its cycle
    bool emitting = false;
    std::string name;        // the object's name
};

// A Text with no screen-space canvas above it (floating damage numbers): placed in the world.
struct WorldTextItem {
    Vector3 position;        // the object's world position
    float worldScale = 1.0f; // the object's lossy scale on x, for texts that shrink away
    std::string text;
    Color color = Color::white;
    float fontSize = 36.0f;
    bool bold = false;
};

// The camera the scene is seen through: the main camera, posed by its brain this frame.
struct CameraItem {
    Matrix4x4 worldToCamera;  // Camera::worldToCameraMatrix (OpenGL eye space)
    Matrix4x4 projection;     // Camera::projectionMatrix at the screen's aspect
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, for an orthographic camera
};

// One drawn widget of a canvas: an Image, a RawImage or a Text on an active object.
struct WidgetItem {
    enum class Kind { Image, RawImage, Text };
    Kind kind = Kind::Image;
    Rect rect;                 // screen pixels
    std::optional<Rect> clip;  // screen pixels: the viewports of the scroll views above it
    Color color = Color::white;  // the graphic's colour; `alpha` is not multiplied in
    float alpha = 1.0f;          // the canvas groups' alpha over it
    bool interactable = true;    // the selectable on it (if any) and its groups allow interaction
    bool selectable = false;     // a Selectable (button, toggle, ...) uses it as its graphic
    std::string objectName;

    // Image and RawImage.
    std::string sprite;        // sprite name, or a raw image's texture slot
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    std::optional<Rect> hole;  // screen pixels: the unmask this overlay lets the pointer through

    // Text.
    std::string text;          // as set (rich-text tags kept)
    float fontSize = 36.0f;    // screen pixels: the text's size times the canvas scale
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    bool upperCase = false;
    bool richText = true;
};

struct CanvasItem {
    std::string name;          // the canvas object's name
    int sortingOrder = 0;
    float scaleFactor = 1.0f;  // screen pixels per canvas unit
    std::vector<WidgetItem> widgets;  // in draw order, bottom first
};

struct DrawSnapshot {
    int64_t frame = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::optional<CameraItem> camera;
    std::vector<ShapeItem> shapes;          // in scene order: the active scene's, then the persistent ones
    std::vector<LineItem> lines;
    std::vector<ParticleItem> particles;
    std::vector<WorldTextItem> worldTexts;
    std::vector<CanvasItem> canvases;       // in draw order, bottom first: the reverse of the pointer's ray cast
};

// Fills `out` from the engine's loaded scenes, its screen and its main camera, reusing its storage.
void BuildDrawSnapshot(Engine& engine, DrawSnapshot& out);

}  // namespace engine
