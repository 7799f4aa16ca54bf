#include "render/window/FrontEnd.h"

#include <SDL.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/Engine.h"
#include "render/window/InterfaceRenderer.h"
#include "render/window/SceneRenderer.h"
#include "render/window/Screenshot.h"
#include "render/window/SdlAudio.h"
#include "render/window/SdlInput.h"

namespace render {

namespace {

// ALSA writes a page of its own complaints to the terminal when there is no sound card (a server, a
// virtual display); the outcome is said in one line by the caller, so the probe's chatter is kept
// off the error output while the device opens.
std::unique_ptr<SdlAudioSink> QuietlyOpenAudio(std::string& error) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    auto sink = SdlAudioSink::Open(error);
    std::fflush(stderr);
    if (saved >= 0 && null >= 0) ::dup2(saved, STDERR_FILENO);
    if (null >= 0) ::close(null);
    if (saved >= 0) ::close(saved);
    return sink;
}

}  // namespace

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
    std::string audioError;
    f->audio_ = QuietlyOpenAudio(audioError);
    if (f->audio_) engine.audio().SetSink(f->audio_.get());
    else warnings.push_back(fmt::format("no sound ({}); the game goes on silent", audioError));

    FrontEnd* self = f.get();
    f->renderHook_ = engine.AddRenderHook([self](const engine::DrawSnapshot& snapshot) { self->Draw(snapshot); });
    return f;
}

FrontEnd::~FrontEnd() {
    // The hook, the input source and the sink point here; the engine outlives this.
    engine_.RemoveRenderHook(renderHook_);
    if (audio_ && engine_.audio().sink() == audio_.get()) engine_.audio().SetSink(nullptr);
    if (input_) engine_.input().RemoveSource(input_.get());
    // The GL objects go while their context is still there; then the window, the sound, and SDL
    // with what it started on the way (its message-bus connection).
    interface_.reset();
    scene_.reset();
    window_.reset();
    audio_.reset();
    input_.reset();
    SDL_Quit();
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
    return !closed_;
}

void FrontEnd::Draw(const engine::DrawSnapshot& snapshot) {
    const Viewport& viewport = window_->viewport();
    // Turkish upper-cases i as İ: labels follow the interface's language.
    const TextCasing casing =
        engine_.localization().SelectedLocale() == "tr" ? TextCasing::Turkish : TextCasing::Default;
    BuildDrawList(snapshot, viewport, measure_, list_, casing);
    scene_->Draw(list_, viewport);
    interface_->Draw(list_.ui, viewport);
}

void FrontEnd::Present() {
    // The cursor as the frame left it: locked (relative mouse), confined, shown or hidden.
    if (input_) input_->ApplyCursor(engine_.cursor());
    window_->Swap();
}

std::optional<std::string> FrontEnd::SaveScreenshot(const std::filesystem::path& file) const {
    return render::SaveScreenshot(file, window_->viewport());
}

}  // namespace render
