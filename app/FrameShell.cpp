/*
 * Picks what surrounds each frame of the run and prepares the engine for it. OpenFrameShell
 * applies the touch and screen settings, then returns a WindowShell around an opened front end, a
 * plain FrameShell whose hooks do nothing, or no shell and an error. WindowShell remembers whether
 * its screenshot was saved, so that Finish, called after the loop, can report a picture that was
 * never reached.
 */
#include "app/FrameShell.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"

#ifdef SHOOTER_WINDOW
#include "render/window/FrontEnd.h"
#endif

namespace {

#ifdef SHOOTER_WINDOW
// Owns the front end, so destroying the shell destroys it too; that must happen while the engine
// it was opened on still exists.
class WindowShell : public FrameShell {
public:
    // Frames count from 1, so the 0 used when no limit was given matches none of them.
    WindowShell(std::unique_ptr<render::FrontEnd> frontEnd, const RunOptions& options)
        : frontEnd_(std::move(frontEnd)), screenshot_(options.screenshot), screenshotFrame_(options.frames.value_or(0)) {}

    bool BeforeFrame() override { return frontEnd_->PollEvents(); }

    std::optional<std::string> AfterFrame(long long frame) override {
        std::optional<std::string> error;
        // The picture is saved before Present, and a failed save still presents the frame before
        // its error is returned.
        if (screenshot_ && frame == screenshotFrame_) {
            error = frontEnd_->SaveScreenshot(*screenshot_);
            taken_ = !error;
        }
        frontEnd_->Present();
        return error;
    }

    // With --frames 600 and the window closed after 200, the line says the run ended after 200
    // frames, before frame 600.
    std::optional<std::string> Finish(long long frames) override {
        if (!screenshot_ || taken_) return std::nullopt;
        return fmt::format("shooter: --screenshot {}: the run ended after {} frames, before frame {}",
                           screenshot_->string(), frames, screenshotFrame_);
    }

private:
    std::unique_ptr<render::FrontEnd> frontEnd_;
    std::optional<std::filesystem::path> screenshot_;
    long long screenshotFrame_;
    bool taken_ = false;
};
#endif

}  // namespace

OpenedShell OpenFrameShell(engine::Engine& engine, const RunOptions& options, std::ostream& notice) {
    OpenedShell opened;
    // Set before the branches below, so a headless run reports a phone as well.
    if (options.touch) {
        engine.device().type = engine::DeviceType::Handheld;
        engine.device().isMobilePlatform = true;
    }
    // Headless, the screen is the one a window of that size would have.
    const auto headless = [&] {
        if (options.resolution) engine.screen().SetResolution(options.resolution->width, options.resolution->height);
        opened.shell = std::make_unique<FrameShell>();
        // `opened` is captured by reference and holds a unique_ptr, so it has to be moved out
        // explicitly.
        return std::move(opened);
    };
    if (options.headless) return headless();
#ifdef SHOOTER_WINDOW
    render::FrontEndOptions frontEndOptions;
    frontEndOptions.window.mode =
        options.fullscreen ? render::WindowOptions::Mode::Fullscreen : render::WindowOptions::Mode::Windowed;
    if (options.resolution) {
        frontEndOptions.window.width = options.resolution->width;
        frontEndOptions.window.height = options.resolution->height;
    }
    // Only a person needs the swap held to the display; runs bounded in frames or autoplayed go flat out.
    frontEndOptions.window.vsync = !options.frames && !options.autoplay;
    frontEndOptions.touch = options.touch;
    // Off under autoplay, when the scripted player is the one playing.
    frontEndOptions.feedInput = !options.autoplay;
    std::string error;
    std::vector<std::string> warnings;
    // A null result means no window; `error` then supplies the reason for both ways out below.
    auto frontEnd = render::FrontEnd::Open(engine, frontEndOptions, error, warnings);
    if (frontEnd) {
        for (const auto& warning : warnings) notice << "shooter: " << warning << '\n';
        opened.shell = std::make_unique<WindowShell>(std::move(frontEnd), options);
        return opened;
    }
    // The shell stays null here, which tells the caller to stop.
    if (options.screenshot) {
        opened.exitCode = 1;
        opened.error = fmt::format("shooter: --screenshot {}: {}", options.screenshot->string(), error);
        return opened;
    }
    notice << "shooter: " << error << "; running headless\n";
#else
    // ParseCommandLine refuses --screenshot in such a build, so this fallback need not check for
    // one.
    notice << "shooter: this build has no window front end; running headless\n";
#endif
    return headless();
}
