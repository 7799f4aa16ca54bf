#pragma once
// A button's click as a stream, for code written against streams.
#include "engine/rx/Observable.h"

class BasicButton;

class RXBasicButtonExtension {
public:
    RXBasicButtonExtension() = delete;

    // Each subscription adds one listener to the button's onClick; disposing it removes exactly
    // that one. Subscribing once the button is destroyed gives nothing.
    static engine::Observable<engine::Unit> OnClickAsObservable(BasicButton& button);
};
