#pragma once

// Builder of the settings window, laid out on the 1920x1080 reference canvas: a dimmed backdrop and
// the panel that slides, with a close button, switch rows for sound, vibration and hit effects, the
// sensitivity slider and the three language buttons, every reference of the window set.

namespace engine {
class RectTransform;
}
class SettingsWindow;

SettingsWindow& BuildSettingsWindow(engine::RectTransform& parent);
