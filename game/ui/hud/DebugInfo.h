#pragma once
// The developer's panel over a level: difficulty, damage per second and time to kill, the power gap
// and the level, each a label with a fixed caption and the value after it.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/BaseMonobehaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class DebugView : public BaseMonobehaviour {
public:
    engine::Ref<engine::Text> _text;

    // The label's text at the first call is its caption; every call shows the caption and then `value`.
    void SetValue(const std::string& value);

private:
    std::optional<std::string> _origText;
};

class DebugInfo : public BaseMonobehaviour {
public:
    engine::Ref<engine::Image> panel;
    engine::Ref<DebugView> difficultView;
    engine::Ref<DebugView> totalDpsTtk;
    engine::Ref<DebugView> deltaPower;
    engine::Ref<DebugView> currentLvl;

    // Shows or hides the panel and its four views together.
    void ShowDebug(bool value);
};
