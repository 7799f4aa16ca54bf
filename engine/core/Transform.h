#pragma once
// Position, rotation and scale, and the hierarchy. Children are kept in order.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

namespace detail {
struct ColliderBody;
class PhysicsWorld;
}  // namespace detail

class Transform;

// A transform's children that are not marked for destruction, read in place (no copy). Walking it
// while the hierarchy changes is safe but sees the change; to edit the hierarchy while walking,
// walk a copy (ToVector).
class ChildRange {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Transform*;
        using difference_type = std::ptrdiff_t;
        using pointer = Transform* const*;
        using reference = Transform*;

        iterator() = default;
        Transform* operator*() const { return (*list_)[index_]; }
        iterator& operator++() {
            ++index_;
            Skip();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        // Past the end (also when the list shrank under it) equals end().
        friend bool operator==(const iterator& a, const iterator& b) { return a.Position() == b.Position(); }

    private:
        friend class ChildRange;
        iterator(const std::vector<Transform*>* list, std::size_t index) : list_(list), index_(index) { Skip(); }
        void Skip();  // to the next child not marked for destruction
        std::size_t Position() const { return list_ && index_ < list_->size() ? index_ : kEnd; }
        static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);

        const std::vector<Transform*>* list_ = nullptr;
        std::size_t index_ = 0;
    };

    explicit ChildRange(const std::vector<Transform*>& list) : list_(&list) {}
    iterator begin() const { return iterator(list_, 0); }
    iterator end() const { return iterator(list_, iterator::kEnd); }
    bool empty() const { return begin() == end(); }
    std::size_t size() const { return static_cast<std::size_t>(std::distance(begin(), end())); }
    std::vector<Transform*> ToVector() const { return {begin(), end()}; }

private:
    const std::vector<Transform*>* list_;
};

class Transform : public Component {
public:
    Transform() = default;

    // World placement.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // Local placement.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        PlacementChanged();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        PlacementChanged();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        PlacementChanged();
    }

    // Axes of the world rotation.
    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& f);  // turns so that forward points along f, keeping up as close as possible
    void SetUp(const Vector3& u);

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;

    // The placement through the parents as one matrix: M * p gives TransformPoint(p), shear from a
    // non-uniform parent scale included. The inverse answers InverseTransformPoint, a zero scale
    // axis included (it maps to 0 there, where a plain inverse has none).
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) { LookAt(target.position(), worldUp); }

    // Hierarchy. A child marked for destruction is no longer enumerated.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const;
    Transform* GetChild(int index) const;       // nullptr when out of range
    ChildRange children() const { return ChildRange(children_); }  // enumerable children, in order
    Transform* Find(std::string_view path) const;  // direct child by name, or a "a/b/c" path
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    friend class detail::PhysicsWorld;

    // Colliders follow their transforms without looking at every one per query: a change of the
    // local placement marks this transform and everything below it as moved and queues the colliders
    // there in their world. A transform already marked since the world's last sync is not walked
    // again (everything below it is marked too), so a burst of moves costs one walk.
    void PlacementChanged() {
        if (movedStamp_ != syncEpoch_) MarkMoved();
    }
    void MarkMoved();
    void ParentChanged();  // also makes the colliders below look up their body again
    void LayerChanged();   // the colliders on this transform only

    // Bumped by a physics world each time it has synced what was queued; unmarks every transform.
    static inline uint64_t syncEpoch_ = 1;

    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;  // every child, including those marked for destruction
    detail::ColliderBody* colliders_ = nullptr;  // in a physics world, linked through their bodies
    uint64_t movedStamp_ = 0;  // the sync epoch in which this was last marked as moved
};

}  // namespace engine
