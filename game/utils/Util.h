#pragma once

// Small helpers shared across the game code. Grouped by topic; add new groups
// as their own commented section.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"

// One regular-expression match, copied out of the text it was found in, so a result outlives a
// rename of the object whose name matched.
struct RegexMatch {
    std::string value;                // the matched text
    std::size_t index = 0;            // where it starts in the text
    std::vector<std::string> groups;  // groups[0] is the whole match, then the capture groups
};

class Util {
public:
    Util() = delete;

    // ---- Text ---------------------------------------------------------------

    // Whole amount with invariant thousands separators: 1234567 -> "1,234,567".
    // Prices look the same on every device, whatever its culture.
    static std::string FormatLikeMoney(int amount);

    static bool IsNullOrEmpty(const std::string* text) noexcept { return text == nullptr || text->empty(); }
    static bool IsNullOrEmpty(const char* text) noexcept { return text == nullptr || *text == '\0'; }
    static bool IsNullOrEmpty(std::nullptr_t) noexcept { return true; }
    static bool IsNullOrEmpty(std::string_view text) noexcept { return text.empty(); }

    // ---- Collections --------------------------------------------------------

    // True when any element of range compares equal to value.
    template <class Range, class T>
    static bool Has(const Range& range, const T& value) {
        for (const auto& item : range) {
            if (item == value) return true;
        }
        return false;
    }

    // Calls action on the pairs of equal index. Without invokeIfNone it stops at the shorter list;
    // with it, the shorter side is padded with default values (first over all of `first`, then the
    // rest of `second`). An empty action does nothing.
    template <class T, class V>
    static void Pairwise(const std::vector<T>& first, const std::vector<V>& second,
                         const std::type_identity_t<std::function<void(const T&, const V&)>>& action,
                         bool invokeIfNone = false) {
        if (!action) return;
        if (!invokeIfNone) {
            const std::size_t n = first.size() < second.size() ? first.size() : second.size();
            for (std::size_t i = 0; i < n; ++i) action(first[i], second[i]);
            return;
        }
        for (std::size_t i = 0; i < first.size(); ++i) action(first[i], i < second.size() ? second[i] : V{});
        for (std::size_t i = first.size(); i < second.size(); ++i) action(T{}, second[i]);
    }

    // ---- Economy ------------------------------------------------------------

    static float GetCurrencyExchanged(float value, float rate) noexcept { return value * rate; }

    // ---- Time ---------------------------------------------------------------

    static std::chrono::seconds SecondsToTimeSpan(long long seconds) noexcept { return std::chrono::seconds(seconds); }

    // ---- Showing and hiding -------------------------------------------------

    // Shows or hides the component's scene object; does nothing when the component is none or
    // destroyed. A component marked for destruction this frame still counts as there.
    static void SetActive(const engine::Component* m, bool active);
    template <class T>
    static void SetActive(const engine::Ref<T>& m, bool active) {
        SetActive(static_cast<const engine::Component*>(m.get()), active);
    }

    // ---- Scene tree ---------------------------------------------------------

    using NameMatches = std::vector<std::pair<engine::GameObject*, std::vector<RegexMatch>>>;
    using FirstMatches = std::vector<std::pair<engine::GameObject*, RegexMatch>>;
    // Maps a name before it is tested; returning none tests the plain name.
    using NameChanger = std::function<std::optional<std::string>(const std::string&)>;

    // Direct children in order whose name the regex finds something in, each with every match in
    // its name; when recursive, each child's own results follow it.
    static NameMatches FindInChildrenByName(const engine::Transform& t, const std::regex& regex, bool recursive);
    // Breadth first from t: the first level that has a direct child called `name` (the engine's
    // find-by-name, so "a/b" is a path) yields that child. None when nothing below t has the name.
    static engine::Transform* FindInChildrenRecursively(const engine::Transform& t, std::string_view name);
    // t and all descendants, depth first with parents before children, that the regex finds
    // something in, each with its first match. The changer's result is tested instead of the name.
    static FirstMatches FindAllInChildrenRecursivelyByRegEx(const engine::Transform& t, const std::regex& regex,
                                                            const NameChanger& nameChanger = nullptr);

    // From the start upward through the parents, the first T found; none for a missing start.
    template <class T>
    static T* GetComponentInParents(const engine::Transform* start) {
        for (const engine::Transform* t = start; engine::Exists(t); t = t->parent())
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        return nullptr;
    }
    template <class T>
    static T* GetComponentInParents(const engine::GameObject* go) {
        return engine::Exists(go) ? GetComponentInParents<T>(&go->transform()) : nullptr;
    }

    // The object's T, added first when it has none; none for a missing object.
    template <class T>
    static T* GetOrAddComponent(engine::GameObject* go) {
        if (!engine::Exists(go)) return nullptr;
        if (T* found = go->GetComponent<T>()) return found;
        return &go->AddComponent<T>();
    }

    static std::vector<engine::Transform*> GetChildren(const engine::Transform& t) { return t.children().ToVector(); }

    // Calls action on each direct child present at the start that still exists when its turn comes.
    static void ForeachChild(const engine::Transform& t, const std::function<void(engine::Transform&)>& action);
    // t, then each child's subtree in order (depth first); nothing for a missing t.
    static void ForeachChildrenRecursively(engine::Transform* t, const std::function<void(engine::Transform&)>& action);
    // The parent, the grandparent and so on up to the root; t itself is not visited.
    static void ForeachParentRecursively(const engine::Transform& t,
                                         const std::function<void(engine::Transform&)>& action);
    // Destroys (at the end of the frame) every child's scene object; returns t. Nothing for a missing t.
    static engine::Transform* DestroyAllChildren(engine::Transform* t);

    // ---- Pointer and interface ----------------------------------------------

    // Interface elements on this layer do not block the game's controls (labels over the field).
    static constexpr int kNonBlockingLayer = 8;
    // Interface elements on this layer stop swipes from turning the camera.
    static constexpr int kBlockSwipeLayer = 9;

    // The input system's current pointer position; zero without a pointer device or an engine.
    static engine::Vector2 GetPointerPosition();
    // The mouse position turned into a world point by the camera (the mouse's depth is 0).
    static engine::Vector3 MousePosition(const engine::Camera& camera);

    // Whether the interface under the pointer takes the touch away from the game. False without a
    // current event system; on a phone only while a finger is down; on a desktop the event system's
    // own test; false on other devices.
    static bool CheckIfUIBlocksControls();
    static bool CheckIfUIBlocksControlsIgnoreNonBlocking() { return IsPointerOverUIObject(true); }
    // Ray-casts the interface at the mouse position into raycastResults: true when anything was hit,
    // or with ignoreNonBlocking when something off the non-blocking layer was hit.
    static bool IsPointerOverUIObject(bool ignoreNonBlocking);
    // The same ray cast; true when something on the swipe-blocking layer was hit.
    static bool IsPointerOverBlockSwipeObject();
    // The same ray cast; the shared list itself, which the next pointer test refills.
    static std::vector<engine::RaycastResult>& RaycastAllAtMousePos();

    // Shared by the pointer tests, so they are not re-entrant. The list is refilled by each test;
    // the event record is made for the event system current at the first test, then only moved.
    // Without a current event system a test clears the list and hits nothing.
    static inline std::vector<engine::RaycastResult> raycastResults;
    static inline std::unique_ptr<engine::PointerEventData> eventDataCurrentPosition;

    // Drops the shared pointer-test state (tests).
    static void ResetSharedState();
};
