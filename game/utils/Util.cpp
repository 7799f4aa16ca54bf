/*
 * Implements the non-template helpers: money text, walks over the scene tree, and tests of which
 * interface elements lie under the pointer. The downward walks that run a caller's action copy the
 * children into handles first, while the name searches only read the tree and collect results.
 * Most pointer tests go through one ray cast that refills a shared list, so its hits hold only
 * until the next such test.
 */
#include "game/utils/Util.h"

#include <cstdint>
#include <deque>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/device/Culture.h"
#include "engine/device/Device.h"

std::string Util::FormatLikeMoney(int amount) {
    // int64 so that the magnitude of INT_MIN fits.
    const int64_t value = amount;
    const fmt::format_int magnitude(value < 0 ? -value : value);
    // The view points into magnitude's own buffer, so magnitude has to stay alive while digits is
    // read.
    const std::string_view digits(magnitude.data(), magnitude.size());
    const char separator = engine::Culture::Invariant().groupSeparator;

    std::string text;
    // Room for the digits, at most one separator per three digits and a sign: -1234567 needs 7 + 2
    // + 1 = 10 characters.
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) text += '-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where a multiple of three digits is still to come: for 1234567 at i
        // = 1 (6 left) and i = 4 (3 left). The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}

// ---- Showing and hiding -----------------------------------------------------

void Util::SetActive(const engine::Component* m, bool active) {
    if (!engine::Exists(m)) return;
    engine::GameObject& go = m->gameObject();
    if (!engine::Exists(&go)) return;
    go.SetActive(active);
}

// ---- Scene tree -------------------------------------------------------------

engine::Vector3 Util::MousePosition(const engine::Camera& camera) {
    return camera.ScreenToWorldPoint(camera.gameObject().engine().input().mousePosition());
}

namespace {

// Collects the non-overlapping matches from left to right. The iterator refers into text, so text
// must stay unchanged until the loop ends.
std::vector<RegexMatch> AllMatches(const std::string& text, const std::regex& regex) {
    std::vector<RegexMatch> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), regex); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        RegexMatch match{m.str(), static_cast<std::size_t>(m.position(0)), {}};
        // A capture group that took no part in the match is stored as an empty string, so the
        // indexes keep the regex's own numbering.
        for (std::size_t g = 0; g < m.size(); ++g) match.groups.push_back(m[g].str());
        out.push_back(std::move(match));
    }
    return out;
}

std::optional<RegexMatch> FirstMatch(const std::string& text, const std::regex& regex) {
    std::smatch m;
    if (!std::regex_search(text, m, regex)) return std::nullopt;
    RegexMatch match{m.str(), static_cast<std::size_t>(m.position(0)), {}};
    for (std::size_t g = 0; g < m.size(); ++g) match.groups.push_back(m[g].str());
    return match;
}

// Appends to one list on the way down, which puts an object ahead of its descendants without
// merging lists per level.
void CollectFirstMatches(const engine::Transform& t, const std::regex& regex, const Util::NameChanger& changer,
                         Util::FirstMatches& out) {
    const std::string& plain = t.gameObject().name();
    std::optional<std::string> changed;
    if (changer) changed = changer(plain);
    // An empty string from the changer is still a result and gets tested; only nullopt falls back
    // to the plain name.
    if (auto match = FirstMatch(changed ? *changed : plain, regex)) out.emplace_back(&t.gameObject(), std::move(*match));
    for (const engine::Transform* child : t.children()) CollectFirstMatches(*child, regex, changer, out);
}

}  // namespace

Util::NameMatches Util::FindInChildrenByName(const engine::Transform& t, const std::regex& regex, bool recursive) {
    NameMatches out;
    for (engine::Transform* child : t.children()) {
        const std::string& name = child->gameObject().name();
        // A regex that can match empty text "finds" something in every name; that counts, as a search would.
        if (std::regex_search(name, regex)) out.emplace_back(&child->gameObject(), AllMatches(name, regex));
        if (recursive) {
            // Runs whether or not the child itself matched, so a child with another name does not
            // hide its descendants.
            NameMatches below = FindInChildrenByName(*child, regex, true);
            out.insert(out.end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
        }
    }
    return out;
}

engine::Transform* Util::FindInChildrenRecursively(const engine::Transform& t, std::string_view name) {
    // Holds the objects whose direct children are still to be searched. Taking from the front
    // finishes one depth before the next, so a near match wins over a deeper one in an earlier
    // branch.
    std::deque<const engine::Transform*> queue{&t};
    while (!queue.empty()) {
        const engine::Transform* current = queue.front();
        queue.pop_front();
        if (engine::Transform* found = current->Find(name)) return found;
        for (const engine::Transform* child : current->children()) queue.push_back(child);
    }
    return nullptr;
}

Util::FirstMatches Util::FindAllInChildrenRecursivelyByRegEx(const engine::Transform& t, const std::regex& regex,
                                                             const NameChanger& nameChanger) {
    FirstMatches out;
    CollectFirstMatches(t, regex, nameChanger, out);
    return out;
}

void Util::ForeachChild(const engine::Transform& t, const std::function<void(engine::Transform&)>& action) {
    // Handles, not pointers: the action may destroy a later sibling outright.
    std::vector<engine::Ref<engine::Transform>> snapshot;
    // Copied before the first call, so children the action adds are not visited, and one it moves
    // to another parent still is.
    for (engine::Transform* child : t.children()) snapshot.emplace_back(child);
    for (auto& child : snapshot)
        if (engine::Transform* c = child.get()) action(*c);
}

void Util::ForeachChildrenRecursively(engine::Transform* t, const std::function<void(engine::Transform&)>& action) {
    if (!engine::Exists(t)) return;
    const engine::Ref<engine::Transform> self(t);
    action(*t);
    if (!self) return;  // the action destroyed it outright
    // Taken after the action on t, so children which that call added are visited too, while those
    // added to t during the loop below are not.
    std::vector<engine::Ref<engine::Transform>> snapshot;
    for (engine::Transform* child : t->children()) snapshot.emplace_back(child);
    for (auto& child : snapshot) ForeachChildrenRecursively(child.get(), action);
}

void Util::ForeachParentRecursively(const engine::Transform& t, const std::function<void(engine::Transform&)>& action) {
    // The next parent is read after the action returns, so the action must not destroy p outright,
    // and moving p redirects the rest of the walk.
    for (engine::Transform* p = t.parent(); p; p = p->parent()) action(*p);
}

engine::Transform* Util::DestroyAllChildren(engine::Transform* t) {
    if (!engine::Exists(t)) return t;
    for (engine::Transform* child : t->children()) engine::Destroy(&child->gameObject());
    return t;
}

// ---- Pointer and interface --------------------------------------------------

engine::Vector2 Util::GetPointerPosition() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return engine::Vector2::zero;
    // Zero can also be a real position, so a caller cannot tell it from a missing pointer.
    return engine->input().pointerPosition().value_or(engine::Vector2::zero);
}

namespace {

// The procedure every pointer test shares: the shared record, moved to the mouse, ray-cast by the
// current event system into the shared list.
std::vector<engine::RaycastResult>& RaycastAtMouse() {
    engine::EventSystem* current = engine::EventSystem::current();
    if (!current) {
        // Without this, callers would read the hits of the previous test.
        Util::raycastResults.clear();
        return Util::raycastResults;
    }
    if (!Util::eventDataCurrentPosition) Util::eventDataCurrentPosition = std::make_unique<engine::PointerEventData>(current);
    const engine::Vector3 mouse = current->gameObject().engine().input().mousePosition();
    Util::eventDataCurrentPosition->position = engine::Vector2(mouse.x, mouse.y);
    current->RaycastAll(*Util::eventDataCurrentPosition, Util::raycastResults);
    return Util::raycastResults;
}

// Skips hits without a live object, as they have no layer to ask. A list of only such hits gives
// false here, while IsPointerOverUIObject(false) counts every entry.
bool AnyHit(const std::vector<engine::RaycastResult>& results, const std::function<bool(int layer)>& onLayer) {
    for (const auto& r : results)
        if (const engine::GameObject* go = r.gameObject.get())
            if (onLayer(go->layer())) return true;
    return false;
}

}  // namespace

bool Util::CheckIfUIBlocksControls() {
    engine::EventSystem* current = engine::EventSystem::current();
    if (!current) return false;
    switch (current->gameObject().engine().device().type) {
        case engine::DeviceType::Handheld:
            // The touch count comes first, so with no finger down there is no ray cast and
            // raycastResults keeps its earlier content.
            return current->gameObject().engine().input().touchCount() > 0 && IsPointerOverUIObject(false);
        case engine::DeviceType::Desktop: return current->IsPointerOverGameObject();
        default: return false;
    }
}

bool Util::IsPointerOverUIObject(bool ignoreNonBlocking) {
    const auto& results = RaycastAtMouse();
    if (!ignoreNonBlocking) return !results.empty();
    // One hit off the layer is enough: hits on layers 8 and 5 give true, a hit on 8 alone gives
    // false.
    return AnyHit(results, [](int layer) { return layer != kNonBlockingLayer; });
}

bool Util::IsPointerOverBlockSwipeObject() {
    // The place in the list does not matter, so a swipe-blocking element counts even when other
    // hits come before it.
    return AnyHit(RaycastAtMouse(), [](int layer) { return layer == kBlockSwipeLayer; });
}

std::vector<engine::RaycastResult>& Util::RaycastAllAtMousePos() { return RaycastAtMouse(); }

// Clearing also empties the list for callers still holding the reference from
// RaycastAllAtMousePos. With the record gone, the next test makes one for the event system current
// then.
void Util::ResetSharedState() {
    raycastResults.clear();
    eventDataCurrentPosition.reset();
}
