#pragma once

// Shared looks for interface texts.

#include <memory>

#include "engine/math/Gradient.h"

class TextUtils {
public:
    TextUtils() = delete;

    // The gold shine of reward texts: pale yellow, a white band at 0.55, pale yellow again. Made on
    // first use; every later call returns the same object, so a change to it shows everywhere.
    static std::shared_ptr<engine::Gradient> GoldenGradient();

    // Forgets the shared gradient (tests); the next call makes a new one.
    static void ResetSharedState() { _goldenGradient.reset(); }

private:
    static inline std::shared_ptr<engine::Gradient> _goldenGradient;
};
