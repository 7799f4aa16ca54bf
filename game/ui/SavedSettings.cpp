/*
 * Copies the saved look sensitivity into its shared value, if that exists.
 */
#include "game/ui/SavedSettings.h"

void ApplySavedSettings(const GUIManager::Events& events, const engine::Prefs& prefs) {
    if (events.sensivity) events.sensivity->SetValue(prefs.GetFloat(kLookSensitivityKey, kDefaultLookSensitivity));
}
