/*
 * Keeps each object's placement relative to its parent and works out world values on demand by
 * climbing the parent chain, so a world read costs more the deeper the object sits. World setters
 * convert their argument into the parent's space and store it through the local setters. Changes
 * of placement or parent stamp the subtree with the current sync epoch and queue its colliders for
 * the physics world. Children marked for destruction stay in children_ until they are unlinked,
 * and the child queries skip them.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {
namespace detail {
// Defined with the physics world: queues the colliders of one transform (a list linked through them).
void QueueMoved(ColliderBody* first, bool reparented);
}  // namespace detail

namespace {
// A zero scale axis cannot be undone, so it gives 0 instead of an infinity that would spread
// through later positions.
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
Vector3 DivideScale(const Vector3& a, const Vector3& b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)}; }
}  // namespace

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to leave the
    // local part.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies axis by axis and ignores rotation, so it is exact only while no rotated child sits
// under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward; }
Vector3 Transform::right() const { return rotation() * Vector3::right; }
Vector3 Transform::up() const { return rotation() * Vector3::up; }

void Transform::SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f, Vector3::up)); }
void Transform::SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up, u)); }

// Scale, then rotation, then translation, then the parent's turn. With scale 2, no rotation and
// position (1,0,0), the local point (3,0,0) becomes (7,0,0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 v = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(v) : v;
}

// The same steps backwards, outermost parent first: (7 - 1) / 2 gives 3 again. On an axis of zero
// scale the result is 0, whatever the input was.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 v = parent_ ? parent_->InverseTransformPoint(world) : world;
    return DivideScale(Quaternion::Inverse(localRotation_) * (v - localPosition_), localScale_);
}

// Directions take rotation only, so their length survives any scale; TransformVector below applies
// scale as well, and neither adds a position.
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    Vector3 v = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    Vector3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    return DivideScale(Quaternion::Inverse(localRotation_) * v, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // Undone step by step as InverseTransformPoint does: the parent first, then the translation,
    // the rotation and the scale, with a zero scale axis mapped to 0.
    const Vector3 inverseScale = DivideScale(Vector3::one, localScale_);
    const Matrix4x4 local = Matrix4x4::Scale(inverseScale) * Matrix4x4::Rotate(Quaternion::Inverse(localRotation_)) *
                            Matrix4x4::Translate(-localPosition_);
    return parent_ ? local * parent_->worldToLocalMatrix() : local;
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // A Self delta is turned but not scaled: one unit moves the object one world unit even under a
    // parent scaled by 2.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it
    // was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf also counts the transform itself, so parenting to itself is refused too. A cycle
    // would make every climb to the root endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot make {0} a child of its own descendant {1}", name(), newParent->name());
        return;
    }
    // Read before the links change, because these climb through parent_.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        GameObject& mine = gameObject();
        Scene& target = newParent->gameObject().scene();
        // The whole subtree follows its new parent's scene. Detaching to no parent leaves it in
        // the scene it is in.
        if (&mine.scene() != &target) mine.scene().MoveHierarchyTo(mine, target);
    }
    // Without this the local values stand and the object jumps with its new parent. With it they
    // are recomputed: a world scale of 4 under a parent of scale 2 becomes a local 2.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        localScale_ = parent_ ? DivideScale(worldScale, parent_->lossyScale()) : worldScale;
    }
    ParentChanged();
    // Comes after relinking, since the active state in the hierarchy depends on the new ancestors.
    gameObject().RefreshActiveInHierarchy();
}

// Everything below a stamped transform is stamped as well, so a child already carrying this epoch
// is skipped with its subtree. Repeated moves within one epoch then stay cheap.
void Transform::MarkMoved() {
    movedStamp_ = syncEpoch_;
    detail::QueueMoved(colliders_, false);
    for (Transform* c : children_)
        if (c->movedStamp_ != syncEpoch_) c->MarkMoved();
}

void Transform::ParentChanged() {
    // Whole subtree, marked or not: the body a collider belongs to may change anywhere below.
    movedStamp_ = syncEpoch_;
    // The stamps set here uphold the rule MarkMoved relies on, even when the subtree lands under a
    // parent already stamped.
    detail::QueueMoved(colliders_, true);
    for (Transform* c : children_) c->ParentChanged();
}

void Transform::LayerChanged() { detail::QueueMoved(colliders_, false); }

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::childCount() const {
    return static_cast<int>(std::count_if(children_.begin(), children_.end(),
                                          [](const Transform* c) { return !c->gameObject().IsMarkedForDestroy(); }));
}

// Counts only children not marked for destruction: with A, B (marked) and C, index 1 is C. A
// negative index or one past the end gives null.
Transform* Transform::GetChild(int index) const {
    if (index < 0) return nullptr;
    for (Transform* c : children_) {
        if (c->gameObject().IsMarkedForDestroy()) continue;
        if (index-- == 0) return c;
    }
    return nullptr;
}

void ChildRange::iterator::Skip() {
    while (list_ && index_ < list_->size() && (*list_)[index_]->gameObject().IsMarkedForDestroy()) ++index_;
}

// Takes one name per level, as in "Body/Head", and follows the first match without backtracking:
// if two children are called Body and only the second has a Head, the result is null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (!c->gameObject().IsMarkedForDestroy() && c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Still at the start only when the path was empty, which finds nothing.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    // Counted as GetChild counts: siblings marked for destruction are skipped.
    int index = 0;
    for (const Transform* sibling : parent_->children_) {
        if (sibling == this) break;
        if (!sibling->gameObject().IsMarkedForDestroy()) ++index;
    }
    return index;
}

// Example: from A, X (marked), B, C, moving C to index 1 removes it, counts A as 0, skips X and
// inserts before B, so GetChild(1) then returns C.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // The index counts as GetChild does; this goes before the index-th sibling not marked for
    // destruction, or last.
    auto at = siblings.begin();
    for (int seen = 0; at != siblings.end(); ++at) {
        if ((*at)->gameObject().IsMarkedForDestroy()) continue;
        if (seen++ == index) break;
    }
    // A negative index matches nothing in the loop and would land last; index 0 also goes ahead of
    // marked siblings.
    if (index <= 0) at = siblings.begin();
    siblings.insert(at, this);
}

void Transform::SetAsLastSibling() {
    // The size still counts this transform, so the index is beyond the remaining siblings and the
    // insertion falls at the end.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // Iterates a copy because SetParent erases each child from children_.
    auto children = children_;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
