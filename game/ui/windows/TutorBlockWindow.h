#pragma once
// The tutorials' dimming overlay, in its least form: shown over everything and hidden when the
// tutorial's promise settles. The hole over the pinged button and the finger come later.
#include <memory>
#include <vector>

#include "engine/promise/Promise.h"
#include "game/ui/windows/BaseWindow.h"

class TutorBlockWindow : public BaseWindow {
public:
    // Hides the overlay once the promise resolves. A promise handed again (each ping of a
    // walkthrough hands the same one) adds no second hide.
    void AddHidePromise(const std::shared_ptr<engine::Promise<>>& promise);

private:
    std::vector<std::weak_ptr<engine::Promise<>>> _hidePromises;
};
