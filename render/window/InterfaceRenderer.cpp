/*
 * Turns interface commands into Dear ImGui background geometry and hands it to the OpenGL 3
 * backend. Create sets up the context, the fonts and the backend in that order, and the destructor
 * undoes as much of it as was reached. Measure and Draw pick their font through the same FontFor,
 * so a text laid out by its measured size fills that size when painted. One Draw call is one whole
 * ImGui frame, with the commands painted in list order, later ones on top.
 */
#include "render/window/InterfaceRenderer.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <cfloat>
#include <filesystem>
#include <system_error>

namespace render {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
// The sizes the glyphs are rasterised at; texts are scaled down from the nearest one above.
constexpr float kFontSizes[2] = {24.0f, 48.0f};

// Basic Latin and Latin-1, Latin Extended-A (Turkish), Cyrillic, general punctuation (dashes,
// quotes, the ellipsis). Must outlive the atlas.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0400, 0x052F, 0x2000, 0x206F, 0};

// Channels are clamped to 0..1 and packed into 8 bits: 0.5 becomes 128, and 1.5 becomes 255.
ImU32 ToImGui(const engine::Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImVec2 ToImGui(const engine::Vector2& v) { return ImVec2(v.x, v.y); }

}  // namespace

// The window's OpenGL context must be current. On an early return the half-made object goes
// through the destructor, which reads context_ and backend_ to know what to release.
std::unique_ptr<InterfaceRenderer> InterfaceRenderer::Create(std::string& error, std::string& warning) {
    std::unique_ptr<InterfaceRenderer> r(new InterfaceRenderer());
    IMGUI_CHECKVERSION();
    r->context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(r->context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no widgets, so nothing to remember
    io.LogFilename = nullptr;

    std::error_code ec;
    const std::string regular = std::string(kFontFolder) + "DejaVuSans.ttf";
    const std::string bold = std::string(kFontFolder) + "DejaVuSans-Bold.ttf";
    // Checked first because ImGui may assert on a font file it cannot open; the error_code
    // overload keeps the check itself from throwing.
    if (std::filesystem::is_regular_file(regular, ec) && std::filesystem::is_regular_file(bold, ec)) {
        for (int i = 0; i < 2; ++i) {
            ImFontConfig config;
            config.OversampleH = 2;
            config.OversampleV = 1;
            r->regular_[i] = io.Fonts->AddFontFromFileTTF(regular.c_str(), kFontSizes[i], &config, kGlyphRanges);
            r->bold_[i] = io.Fonts->AddFontFromFileTTF(bold.c_str(), kFontSizes[i], &config, kGlyphRanges);
        }
    }
    if (!r->regular_[0] || !r->regular_[1] || !r->bold_[0] || !r->bold_[1]) {
        warning = fmt::format("the interface font {} cannot be read (install fonts-dejavu-core); using ImGui's own",
                              regular);
        // Clear frees whatever fonts did load, so all four pointers are replaced, even those that
        // were good.
        io.Fonts->Clear();
        ImFont* fallback = io.Fonts->AddFontDefault();
        for (int i = 0; i < 2; ++i) r->regular_[i] = r->bold_[i] = fallback;
    }
    // Building here makes the glyph metrics ready, so Measure works before the first frame.
    if (!io.Fonts->Build()) {
        error = "the interface font atlas could not be built";
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "Dear ImGui's OpenGL 3 backend did not start";
        return nullptr;
    }
    r->backend_ = true;
    return r;
}

// The backend keeps its data in the current context, so it shuts down before that context is
// destroyed.
InterfaceRenderer::~InterfaceRenderer() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    if (backend_) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

// Size 18 uses the 24 font at 0.75 and size 30 the 48 font at 0.625; above 48 the larger font is
// stretched, so 60 is drawn at 1.25.
ImFont* InterfaceRenderer::FontFor(float fontSize, bool bold) const {
    ImFont* const* fonts = bold ? bold_ : regular_;
    return fontSize <= kFontSizes[0] ? fonts[0] : fonts[1];
}

engine::Vector2 InterfaceRenderer::Measure(std::string_view text, float fontSize, bool bold) const {
    // No width limit and a wrap width of 0: lines break just at newlines in the text.
    const ImVec2 size = FontFor(fontSize, bold)->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, text.data(),
                                                               text.data() + text.size());
    return {size.x, size.y};
}

void InterfaceRenderer::Draw(const std::vector<UiCommand>& commands, const Viewport& viewport) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // With the display given in drawable pixels and a scale of 1, command coordinates are pixels
    // as they stand.
    io.DisplaySize = ImVec2(static_cast<float>(viewport.drawableWidth), static_cast<float>(viewport.drawableHeight));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = 1.0f / 60.0f;  // ImGui animates nothing here
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    int clips = 0;  // an unmatched pop would trip ImGui's assertion
    for (const UiCommand& c : commands) {
        switch (c.kind) {
            case UiCommand::Kind::Rect:
                draw->AddRectFilled(ToImGui(c.min), ToImGui(c.max), ToImGui(c.color));
                break;
            case UiCommand::Kind::Triangles:
                // Points left over after the last full triple are ignored: 7 points give two
                // triangles.
                for (std::size_t i = 0; i + 2 < c.points.size(); i += 3)
                    draw->AddTriangleFilled(ToImGui(c.points[i]), ToImGui(c.points[i + 1]),
                                            ToImGui(c.points[i + 2]), ToImGui(c.color));
                break;
            case UiCommand::Kind::Text:
                if (c.fontSize <= 0.0f || c.text.empty()) break;
                draw->AddText(FontFor(c.fontSize, c.bold), c.fontSize, ToImGui(c.min), ToImGui(c.color),
                              c.text.data(), c.text.data() + c.text.size());
                break;
            case UiCommand::Kind::PushClip:
                // The true intersects with the clip already in force: 50..200 inside 0..100 leaves
                // 50..100.
                draw->PushClipRect(ToImGui(c.min), ToImGui(c.max), true);
                ++clips;
                break;
            case UiCommand::Kind::PopClip:
                if (clips == 0) break;
                draw->PopClipRect();
                --clips;
                break;
        }
    }
    // Closes clips the list left open, so the stack is balanced before Render.
    for (; clips > 0; --clips) draw->PopClipRect();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace render
