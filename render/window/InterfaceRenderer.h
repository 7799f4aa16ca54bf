#pragma once
// Paints the interface commands of a draw list with Dear ImGui, used as a 2D painter only: no ImGui
// widgets and no ImGui input. Texts are set in DejaVu Sans (regular and bold) with the Latin, Latin
// Extended-A and Cyrillic glyphs the game's three languages need. Needs the window's context.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "render/DrawList.h"
#include "render/Viewport.h"

struct ImGuiContext;
struct ImFont;

namespace render {

class InterfaceRenderer {
public:
    // Makes the ImGui context, loads the fonts and starts the OpenGL backend; none, with the reason,
    // on failure. A font file that cannot be read leaves ImGui's own font in its place and one line
    // in `warning`.
    static std::unique_ptr<InterfaceRenderer> Create(std::string& error, std::string& warning);
    ~InterfaceRenderer();
    InterfaceRenderer(const InterfaceRenderer&) = delete;
    InterfaceRenderer& operator=(const InterfaceRenderer&) = delete;

    // The size in pixels of a text run as Draw sets it: the MeasureText of the draw list.
    engine::Vector2 Measure(std::string_view text, float fontSize, bool bold) const;
    void Draw(const std::vector<UiCommand>& commands, const Viewport& viewport);

private:
    InterfaceRenderer() = default;
    ImFont* FontFor(float fontSize, bool bold) const;

    ImGuiContext* context_ = nullptr;
    bool backend_ = false;
    // Each weight at two sizes, so a small text is not a large glyph squeezed by the sampler.
    ImFont* regular_[2] = {};
    ImFont* bold_[2] = {};
};

}  // namespace render
