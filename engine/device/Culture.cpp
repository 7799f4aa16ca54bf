/*
 * Each accessor returns a function-local static, built on first use and shared by all callers.
 */
#include "engine/device/Culture.h"

namespace engine {

Culture& Culture::Current() noexcept {
    static Culture current;
    return current;
}

const Culture& Culture::Invariant() noexcept {
    static constexpr Culture invariant{};
    return invariant;
}

}  // namespace engine
