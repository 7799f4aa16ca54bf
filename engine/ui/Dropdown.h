#pragma once
// A choice among options (the settings window's language list): the options' texts, the chosen
// index and the listeners. Plain state; a front end draws the list and sets the value when an option
// is picked. The value stays within the options (0 with none).
#include <string>
#include <vector>

#include "engine/rx/SubscriberList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Dropdown : public Selectable {
public:
    Delegate<int> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    // Replaces the options, keeping the value within them without notifying.
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options; runs the listeners when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    // The chosen option's text; empty with no options.
    std::string captionText() const;

private:
    int Clamped(int value) const;

    std::vector<std::string> options_;
    int value_ = 0;
};

}  // namespace engine
