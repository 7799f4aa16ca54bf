#pragma once
// The window's keyboard and mouse as an input source of the engine. The front end hands it every SDL
// event and, once a frame, the engine's cursor; the engine polls the events at the start of a frame.
// Keys go by their place on the keyboard; key repeats are ignored (the engine reads held keys).
//
//   auto input = std::make_shared<render::SdlInputSource>(touch);
//   engine.input().AddSource(input);
//   ... for each SDL event: input->Handle(event, viewport);
//   ... after each engine step: input->ApplyCursor(engine.cursor());
#include <cstdint>
#include <vector>

#include "engine/device/Cursor.h"
#include "engine/input/InputSource.h"
#include "render/MouseInput.h"
#include "render/Viewport.h"

union SDL_Event;

namespace render {

class SdlInputSource : public engine::InputSource {
public:
    // `touch`: the mouse is one finger, as on a phone.
    explicit SdlInputSource(bool touch);

    void Handle(const SDL_Event& event, const Viewport& viewport);
    // The relative mouse while the cursor is locked (not in the touch scheme: a finger needs its
    // position), the cursor confined to the window or not, shown or hidden.
    void ApplyCursor(const engine::Cursor& cursor);

    void Poll(int64_t frame, std::vector<engine::InputEvent>& out) override;

private:
    void ReleaseKeys();

    MouseInput mouse_;
    bool locked_ = false;
    bool applied_ = false;  // the cursor was applied once
    engine::CursorLockMode lockMode_ = engine::CursorLockMode::None;
    bool visible_ = true;
    std::vector<engine::KeyCode> held_;
    std::vector<engine::InputEvent> pending_;
};

}  // namespace render
