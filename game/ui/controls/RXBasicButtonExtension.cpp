/*
 * Adapts a button's click list to a stream that attaches nothing until it is subscribed to.
 */
#include "game/ui/controls/RXBasicButtonExtension.h"

#include "engine/core/Ref.h"
#include "game/ui/controls/BasicButton.h"

engine::Observable<engine::Unit> RXBasicButtonExtension::OnClickAsObservable(BasicButton& button) {
    // Holds a Ref, resolved at subscription, because the stream may outlive the button.
    return engine::Observable<engine::Unit>(
        [self = engine::Ref<BasicButton>(button)](engine::Observable<engine::Unit>::Observer observer) {
            BasicButton* b = self.get();
            if (!b) return engine::EmptyDisposable();
            return b->onClick().Add([observer = std::move(observer)] { observer(engine::Unit{}); });
        });
}
