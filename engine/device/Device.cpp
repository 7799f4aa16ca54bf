/*
 * Sanitises screen values and derives a lower-case language code from a locale name or the
 * environment.
 */
#include "engine/device/Device.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {

void Screen::SetResolution(int width, int height) noexcept {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Screen::SetDpi(float dpi) noexcept { dpi_ = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f; }

std::string LanguageOfLocaleName(std::string_view name) {
    std::string language;
    for (char c : name) {
        // The casts matter: isalpha is undefined for a negative char. "tr_TR" stops at '_' and
        // gives "tr".
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C.UTF-8" and its like name no language.
    if (language == "c" || language == "posix") return {};
    return language;
}

std::string SystemLanguage() {
    // An empty variable counts as unset, but LC_ALL=C ends the search with an empty answer.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return LanguageOfLocaleName(value);
    return {};
}

}  // namespace engine
