#pragma once
// Settings the game saves as plain preferences rather than in the user records, pushed into the
// shared values once when the services start (right after the shared values are created), so the
// first level reads what the player chose and not the shared value's initial one.
#include "engine/prefs/Prefs.h"
#include "game/ui/GUIManager.h"

// The look sensitivity's preference key, spelled as the saved files spell it, and the value a
// missing one reads as (the follow camera's own default).
inline constexpr const char* kLookSensitivityKey = "Sensivity";
inline constexpr float kDefaultLookSensitivity = 0.5f;

void ApplySavedSettings(const GUIManager::Events& events, const engine::Prefs& prefs);
