// Cost of turning one frame's snapshot into the draw list, on a snapshot the size of level 1 mid-wave:
// ~900 visible parts, a few tracers and effects, and the HUD with a window over it (~150 widgets).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench/AllocationCounter.h"
#include "engine/draw/DrawSnapshot.h"
#include "render/DrawList.h"

namespace {

// Builds a fixed scene by hand, with no engine running, and hands it to BuildDrawList over and
// over. The contents come from constants and loop indices, so every run times the same input. The
// snapshot is filled once before the timing and only read after that. Text sizes come from a plain
// formula passed in as the measuring callback, so no font is needed.
engine::DrawSnapshot LevelSizedSnapshot() {
    engine::DrawSnapshot s;
    s.screenWidth = 1280;
    s.screenHeight = 720;
    engine::CameraItem camera;
    camera.position = {0, 2, -6};
    // Must agree with the position above: y becomes y - 2 and z becomes -z - 6, so the camera's
    // own point (0, 2, -6) lands on zero and the parts, at world z 0 to 29, come out at -6 to -35.
    camera.worldToCamera(1, 3) = -2.0f;
    camera.worldToCamera(2, 2) = -1.0f;
    camera.worldToCamera(2, 3) = -6.0f;
    s.camera = camera;
    for (int i = 0; i < 900; ++i) {
        auto& shape = s.shapes.emplace_back();
        shape.kind = static_cast<engine::Shape::Kind>(i % 4);
        shape.size = {0.5f + static_cast<float>(i % 3), 1.0f, 0.5f};
        // A grid of 30 by 30: i = 65 is column 5, row 2, so x is -10 and z is 2.
        shape.world(0, 3) = static_cast<float>(i % 30) - 15.0f;
        shape.world(2, 3) = static_cast<float>(i / 30);
        // Twelve parts share a unit number, giving 75 units: i = 25 becomes unit_2_part_1.
        shape.label = "unit_" + std::to_string(i / 12) + "_part_" + std::to_string(i % 12);
    }
    for (int i = 0; i < 12; ++i) {
        auto& line = s.lines.emplace_back();
        line.points = {{0, 1.5f, 0}, {static_cast<float>(i) - 6.0f, 1.0f, 20.0f}};
        line.startWidth = 0.05f;
        line.endWidth = 0.02f;
    }
    for (int i = 0; i < 8; ++i) s.particles.push_back({{static_cast<float>(i), 1, 10}, 0.1f * i, i % 2 == 0, "hit"});
    for (int i = 0; i < 4; ++i)
        s.worldTexts.push_back({{static_cast<float>(i), 2, 8}, 0.01f, "-" + std::to_string(25 + i)});

    auto& hud = s.canvases.emplace_back();
    hud.name = "gameplayCanvas";
    hud.scaleFactor = 2.0f / 3.0f;
    for (int i = 0; i < 120; ++i) {
        engine::WidgetItem w;
        w.objectName = "hudWidget" + std::to_string(i);
        w.rect = {static_cast<float>(i % 12) * 100.0f, static_cast<float>(i / 12) * 70.0f, 90, 60};
        // Each case gets 20 of the 120 widgets: 40 texts, 40 filled images and, as 4 and 5 both
        // reach the default, 40 that only set a color.
        switch (i % 6) {
            case 0:
                w.kind = engine::WidgetItem::Kind::Text;
                w.text = "Ammo <color=#ffcc00>" + std::to_string(i) + "</color> / 30";
                w.fontSize = 24;
                break;
            case 1:
                w.kind = engine::WidgetItem::Kind::Text;
                // At size 18 Measure gives these 46 characters a width of 414, far beyond the
                // widget's 90.
                w.text = "Reload the weapon before the next wave arrives";
                w.fontSize = 18;
                w.upperCase = true;
                w.alignment = engine::TextAlignment::TopLeft;
                break;
            case 2:
                w.imageType = engine::Image::Type::Filled;
                w.fillMethod = engine::Image::FillMethod::Horizontal;
                w.fillAmount = 0.6f;
                break;
            case 3:
                w.imageType = engine::Image::Type::Filled;
                w.fillMethod = engine::Image::FillMethod::Radial360;
                w.fillAmount = 0.3f;
                break;
            default: w.color = {0.1f, 0.1f, 0.1f, 0.6f}; break;
        }
        if (i >= 100) w.clip = engine::Rect{0, 0, 600, 300};
        hud.widgets.push_back(w);
    }
    // Don't use hud from here on: growing the canvas list may move its elements.
    auto& windows = s.canvases.emplace_back();
    windows.name = "uiCanvas";
    windows.scaleFactor = 2.0f / 3.0f;
    engine::WidgetItem overlay;
    overlay.objectName = "tutorOverlay";
    overlay.rect = {0, 0, 1280, 720};
    overlay.color = {0, 0, 0, 0.7f};
    overlay.hole = engine::Rect{900, 100, 200, 200};
    windows.widgets.push_back(overlay);
    for (int i = 0; i < 29; ++i) {
        engine::WidgetItem w;
        w.objectName = "windowWidget" + std::to_string(i);
        w.rect = {300.0f + static_cast<float>(i % 5) * 130.0f, 150.0f + static_cast<float>(i / 5) * 70.0f, 120, 60};
        // Ten of the 29 are texts, i = 0, 3 up to 27.
        if (i % 3 == 0) {
            w.kind = engine::WidgetItem::Kind::Text;
            w.text = "<b>Level</b> " + std::to_string(i + 1);
            w.fontSize = 28;
        }
        windows.widgets.push_back(w);
    }
    return s;
}

// Half the font size per byte, one font size high: "Level" at 28 gives 70 by 28. The flag is
// ignored.
engine::Vector2 Measure(std::string_view text, float fontSize, bool) {
    return {0.5f * fontSize * static_cast<float>(text.size()), fontSize};
}

void BM_BuildDrawListLevelMidWave(benchmark::State& state) {
    const engine::DrawSnapshot snapshot = LevelSizedSnapshot();
    const render::Viewport viewport;
    // Wrapped once here, so the loop does not pay for converting the function on each call.
    const render::MeasureText measure = Measure;
    render::DrawList list;
    render::BuildDrawList(snapshot, viewport, measure, list);  // the storage grows once
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        render::BuildDrawList(snapshot, viewport, measure, list);
        // Makes the result count as used, so the compiler cannot drop the work that produced it.
        benchmark::DoNotOptimize(list.ui.data());
    }
    state.counters["meshes"] = static_cast<double>(list.meshes.size());
    state.counters["ui"] = static_cast<double>(list.ui.size());
}
BENCHMARK(BM_BuildDrawListLevelMidWave);

}  // namespace
