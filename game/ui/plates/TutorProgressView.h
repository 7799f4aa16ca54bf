#pragma once
// The campaign's early-level progress (one segment per early level), in its least form: it follows
// the campaign level once constructed and is shown or hidden through its canvas group. The segment
// colours come later.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/GUIManagerEvents.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

class TutorProgressView : public BaseMonobehaviour {
public:
    std::vector<engine::Ref<engine::Image>> _segments;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    GUIManagerEvents _events;
    bool _injected = false;
    int _shownLevel = 0;

    // Once; later calls do nothing.
    void Construct(const GUIManagerEvents& events);
    void UpdateCompanyLevel(int level) { _shownLevel = level; }
    void ToggleOnOff(bool on);

    void OnDestroy() override;

private:
    engine::DisposablePtr _disposable;
};
