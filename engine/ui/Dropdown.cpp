/*
 * Keeps the chosen index within the options through every change, notifying listeners only from
 * SetValue.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace engine {

int Dropdown::Clamped(int value) const {
    // With three options, 7 becomes 2 and -1 becomes 0. Without options the upper bound would be
    // -1, which std::clamp does not allow.
    return options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    value_ = Clamped(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
}

void Dropdown::SetValue(int value) {
    const int v = Clamped(value);
    if (v == value_) return;
    // Stored before the call, so listeners read the new value.
    value_ = v;
    onValueChanged.InvokeGuarded("Dropdown.onValueChanged", v);
}

void Dropdown::SetValueWithoutNotify(int value) { value_ = Clamped(value); }

std::string Dropdown::captionText() const {
    return options_.empty() ? std::string{} : options_[static_cast<std::size_t>(value_)];
}

}  // namespace engine
