#include "render/window/FrontEnd.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "render/window/InterfaceRenderer.h"
#include "render/window/SceneRenderer.h"
#include "render/window/Screenshot.h"
#include "render/window/SdlInput.h"

namespace render {

FrontEnd::FrontEnd(engine::Engine& engine) : engine_(engine) {}

std::unique_ptr<FrontEnd> FrontEnd::Open(engine::Engine& engine, const FrontEndOptions& options, std::string& error,
                                         std::vector<std::string>& warnings) {
    std::unique_ptr<FrontEnd> f(new FrontEnd(engine));
    f->window_ = Window::Open(options.window, error);
    if (!f->window_) return nullptr;
    f->scene_ = SceneRenderer::Create(error);
    if (!f->scene_) return nullptr;
    std::string warning;
    f->interface_ = InterfaceRenderer::Create(error, warning);
    if (!f->interface_) return nullptr;
    if (!warning.empty()) warnings.push_back(warning);
    InterfaceRenderer* ui = f->interface_.get();
    f->measure_ = [ui](std::string_view text, float size, bool bold) { return ui->Measure(text, size, bold); };

    const Viewport& viewport = f->window_->viewport();
    engine.screen().SetResolution(viewport.drawableWidth, viewport.drawableHeight);
    if (options.feedInput) {
        f->input_ = std::make_shared<SdlInputSource>(options.touch);
        engine.input().AddSource(f->input_);
    }

    FrontEnd* self = f.get();
    engine.onRender = [self] {
        engine::BuildDrawSnapshot(self->engine_, self->snapshot_);
        self->Draw(self->snapshot_);
    };
    return f;
}

FrontEnd::~FrontEnd() {
    // The hook, the input source and the sink point here; the engine outlives this.
    engine_.onRender = nullptr;
    if (input_) engine_.input().RemoveSource(input_.get());
    // The GL objects go while their context is still there.
    interface_.reset();
    scene_.reset();
}

bool FrontEnd::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            closed_ = true;
        } else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                    event.window.event == SDL_WINDOWEVENT_RESIZED)) {
            if (window_->RefreshViewport()) {
                const Viewport& v = window_->viewport();
                engine_.screen().SetResolution(v.drawableWidth, v.drawableHeight);
            }
        }
        if (input_) input_->Handle(event, window_->viewport());
    }
    if (input_) input_->ApplyCursor(engine_.cursor());
    return !closed_;
}

void FrontEnd::Draw(const engine::DrawSnapshot& snapshot) {
    const Viewport& viewport = window_->viewport();
    BuildDrawList(snapshot, viewport, measure_, list_);
    scene_->Draw(list_, viewport);
    interface_->Draw(list_.ui, viewport);
}

void FrontEnd::Present() { window_->Swap(); }

std::optional<std::string> FrontEnd::SaveScreenshot(const std::filesystem::path& file) const {
    return render::SaveScreenshot(file, window_->viewport());
}

}  // namespace render
