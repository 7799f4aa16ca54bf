/*
 * Checks a name against the listed templates by scanning them all, matching kind and name
 * together.
 */
#include "game/presets/TemplateNames.h"

bool IsTemplateName(TemplateKind kind, std::string_view name) {
    bool found = false;
    ForEachTemplateName([&](const TemplateName& t) { found = found || (t.kind == kind && t.name == name); });
    return found;
}
