/*
 * Holds a tree of poses in which each node stores its pose relative to its parent; world values
 * are worked out on demand by walking up parent_, and none are cached. Changes of pose or parent
 * end in Touch, which stamps a new version and tells the followers below. followersInSubtree_
 * counts a node's own followers plus those of all its descendants, which lets notification skip
 * branches without any. Code that links, unlinks or changes followers has to keep that count right
 * up to the root.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TransformFollower.h"

namespace eng {

namespace {

// One counter for all transforms, so a later change always gets a higher number than an earlier
// one, whichever node it hits. It is a plain integer, so changes must come from one thread at a
// time.
std::uint64_t g_transformChanges = 0;

// Dividing by a zero scale gives 0 and not infinity, so a flattened axis leaves finite
// coordinates.
float SafeDivide(float value, float by) { return by != 0 ? value / by : 0; }

Vector3 DivideScale(const Vector3& scale, const Vector3& by) {
    return {SafeDivide(scale.x, by.x), SafeDivide(scale.y, by.y), SafeDivide(scale.z, by.z)};
}

}  // namespace

Transform::~Transform() = default;

void Transform::Touch() {
    version_ = ++g_transformChanges;
    if (followersInSubtree_ > 0) TellFollowers();
}

// The highest stamp on the way to the root, so a change to any ancestor shows up without writing
// to its descendants. If this node has 5 and its parent is then touched and gets 8, the result
// goes from 5 to 8.
std::uint64_t Transform::Version() const {
    std::uint64_t version = version_;
    for (const Transform* t = parent_; t; t = t->parent_) version = std::max(version, t->version_);
    return version;
}

// ----- followers -----

void Transform::AddFollower(TransformFollower& follower) {
    followers_.push_back(&follower);
    CountFollowersUp(1);
}

// An unknown follower is ignored, and the count is lowered only when one was really removed.
void Transform::RemoveFollower(TransformFollower& follower) {
    const auto found = std::find(followers_.begin(), followers_.end(), &follower);
    if (found == followers_.end()) return;
    followers_.erase(found);
    CountFollowersUp(-1);
}

void Transform::CountFollowersUp(std::ptrdiff_t delta) {
    for (Transform* t = this; t; t = t->parent_) {
        // The sum is done in signed arithmetic because delta is negative on removal.
        t->followersInSubtree_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(t->followersInSubtree_) + delta);
    }
}

// Walks the live list, so a follower must not add or remove followers of this transform from
// inside the callback.
void Transform::TellOwnFollowers() const {
    for (TransformFollower* follower : followers_) follower->OnFollowedTransformChanged();
}

void Transform::TellFollowers() const {
    TellOwnFollowers();
    for (const Transform* child : children_) {
        if (child->followersInSubtree_ > 0) child->TellFollowers();
    }
}

// ----- hierarchy -----

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this node, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

bool Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return true;
    // Refuses a parent inside this subtree, or this node itself, which would close the tree into a
    // loop that the walks to the root never leave.
    if (parent && parent->IsChildOf(*this)) return false;
    // The world pose is taken while the old parent is still linked; after the detach it could no
    // longer be computed.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    const bool wasRoot = parent_ == nullptr;
    DetachFromParent();
    if (parent) AttachTo(*parent);
    owner_.OnParentChanged(wasRoot);
    // Without keepWorldPose the local numbers stay and the object moves with its new parent. With
    // it they are recomputed: world x 16 under an unrotated parent at x 10 with scale 2 becomes
    // local x 3.
    if (keepWorldPose) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
        localRotation_ = parent_ ? parent_->Rotation().Inverse() * rotation : rotation;
        localScale_ = parent_ ? DivideScale(scale, parent_->LossyScale()) : scale;
    }
    Touch();
    return true;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    const auto followers = static_cast<std::ptrdiff_t>(followersInSubtree_);
    // The old ancestors give up the whole subtree's followers while parent_ still leads to them. A
    // subtree with 3 followers leaving a parent that counts 5 brings it down to 2.
    if (followers > 0) parent_->CountFollowersUp(-followers);
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::AttachTo(Transform& parent) {
    parent_ = &parent;
    parent.children_.push_back(this);
    const auto followers = static_cast<std::ptrdiff_t>(followersInSubtree_);
    if (followers > 0) parent.CountFollowersUp(followers);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Goes down one level per name and takes the first child that matches, without trying later
// siblings of the same name. Empty parts are skipped, so "/a//b" is the same as "a/b", and a path
// with no names returns null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const auto& kids = current->children_;
        auto found = std::find_if(kids.begin(), kids.end(), [name](Transform* child) {
            return child->owner_.Name() == name;
        });
        if (found == kids.end()) return nullptr;
        current = *found;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

std::size_t Transform::SiblingIndex() const {
    if (!parent_) return owner_.RootIndex();
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) {
        owner_.SetRootIndex(index);
        return;
    }
    auto& siblings = parent_->children_;
    // The node is taken out first, so index counts positions among the remaining siblings. Moving
    // A in [A, B, C] to 2 gives [B, C, A], and larger numbers are cut to the end.
    std::erase(siblings, this);
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

// ----- local pose -----

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Normalizing here keeps rounding errors from building up over many small turns.
    localRotation_ = rotation.Normalized();
    Touch();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    Touch();
}

// ----- world pose -----

Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * rotation : rotation);
}

// Multiplies the scales axis by axis and ignores rotation, so it is not exact when a rotated child
// sits under an unevenly scaled parent. A child turned 90 degrees under scale (2, 1, 1) still
// reports x as 2.
Vector3 Transform::LossyScale() const {
    return parent_ ? Scale(parent_->LossyScale(), localScale_) : localScale_;
}

// Each setter touches, so followers are told twice, the first time with the new position and the
// old rotation.
void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::SetForward(const Vector3& direction) {
    // The limit is on the squared length, so directions shorter than 0.00001 give no usable
    // heading and the rotation stays.
    if (direction.LengthSquared() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(direction));
}

void Transform::LookAt(const Vector3& point, const Vector3& up) {
    const Vector3 direction = point - Position();
    if (direction.LengthSquared() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::Translate(const Vector3& offset, bool inWorldSpace) {
    SetPosition(Position() + (inWorldSpace ? offset : TransformDirection(offset)));
}

// The side of the multiplication picks the axes: turn on the left rotates about the world's, on
// the right about the object's own.
void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace) {
    const Quaternion turn = Quaternion::FromEuler(eulerDegrees);
    if (inWorldSpace) {
        SetRotation(turn * Rotation());
    } else {
        SetLocalRotation(localRotation_ * turn);
    }
}

// ----- conversions -----

Vector3 Transform::TransformPoint(const Vector3& point) const {
    const Vector3 inParent = localPosition_ + localRotation_ * Scale(localScale_, point);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order: the ancestors first, then position, rotation and scale.
// An axis with zero scale comes back as 0, since its original coordinate is lost.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(point) : point;
    return DivideScale(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

// Leaves out the position, so moving the object does not change the result, while scale still
// does.
Vector3 Transform::TransformVector(const Vector3& vector) const {
    const Vector3 inParent = localRotation_ * Scale(localScale_, vector);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformVector(vector) : vector;
    return DivideScale(localRotation_.Inverse() * inParent, localScale_);
}

Matrix4x4 Transform::LocalToWorld() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent's matrix stands on the left so that the local pose is applied first, as in
    // TransformPoint.
    return parent_ ? parent_->LocalToWorld() * local : local;
}

}  // namespace eng
