/*
 * Drives input tests from a scripted device and turns action callbacks into text lines that a test
 * can compare. The fixture registers the script with the engine's input, RunTo steps the frames,
 * and callbacks raised by watched actions land in the journal, whose lines a test reads directly.
 */
#pragma once
// Scripted devices and a journal of action callbacks, for the input tests.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/EngineFixture.h"

namespace inputtest {

inline std::string PhaseName(engine::InputActionPhase phase) {
    switch (phase) {
        case engine::InputActionPhase::Disabled: return "disabled";
        case engine::InputActionPhase::Waiting: return "waiting";
        case engine::InputActionPhase::Started: return "started";
        case engine::InputActionPhase::Performed: return "performed";
        case engine::InputActionPhase::Canceled: return "canceled";
    }
    return "?";
}

// Knows two value types, float and Vector2. An empty value or another type becomes "-" instead of
// throwing, since any_cast on a pointer answers null.
inline std::string ValueText(const std::any& value) {
    if (const float* f = std::any_cast<float>(&value)) return fmt::format("{}", *f);
    if (const engine::Vector2* v = std::any_cast<engine::Vector2>(&value)) return fmt::format("({},{})", v->x, v->y);
    return "-";
}

// Lines like "3 Fire started 1": frame, action, phase, value.
class Journal {
public:
    // The callbacks capture this, so the journal must stay where it is while they can still run.
    // The label is copied into each callback.
    void Watch(engine::InputAction& action, std::string label = {}) {
        if (label.empty()) label = action.name();
        for (auto* d : {&action.started, &action.performed, &action.canceled})
            keep_.push_back(d->Add([this, label](const engine::CallbackContext& c) {
                // A callback may run with no current engine; its line then starts with -1.
                auto* engine = engine::Engine::TryCurrent();
                lines.push_back(fmt::format("{} {} {} {}", engine ? engine->time().frameCount() : -1, label,
                                            PhaseName(c.phase), ValueText(c.value)));
            }));
    }
    void Clear() { lines.clear(); }

    std::vector<std::string> lines;

private:
    std::vector<engine::DisposablePtr> keep_;
};

class InputTest : public EngineTest {
protected:
    InputTest() { Engine().input().AddSource(script_); }

    // Runs frames up to and including `frame`.
    void RunTo(int64_t frame) {
        while (Engine().time().frameCount() < frame) Frames(1);
    }

    std::shared_ptr<engine::ScriptedInputSource> script_ = std::make_shared<engine::ScriptedInputSource>();
    Journal journal_;
};

}  // namespace inputtest
