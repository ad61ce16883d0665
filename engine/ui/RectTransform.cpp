/*
 * Keeps a rectangle's fields and its transform's local x and y in agreement, in both directions.
 * Reads and writes of the fields begin with Settle, which takes in direct moves of the transform
 * and then staged fields; setters end with Apply, which writes the transform and, unless only the
 * position changed, goes down through the child rectangles. The written values are the shared
 * memory between the two: they tell a move made from outside from one made by Apply. Settling is
 * lazy, so even const getters can change the state and the transform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

ObjectId ParentId(const Transform& transform) { return transform.Parent() ? transform.Parent()->Id() : ObjectId{}; }

Vector2 LocalXY(const Transform& transform) { return {transform.LocalPosition().x, transform.LocalPosition().y}; }

}  // namespace

RectTransform& RectTransform::Of(SceneObject& object) {
    if (RectTransform* existing = object.GetComponent<RectTransform>()) return *existing;
    return object.AddComponent<RectTransform>();
}

// ----- settling -----

void RectTransform::Settle() const {
    TakeTransformPosition();
    if (hasStaged_) const_cast<RectTransform&>(*this).ApplyStaged();
}

// Under the same parent, a local position that differs from the last one written is a direct move:
// with reference 50 and 60 written, a tween to 80 makes the anchored position 30. On first use or
// under a new parent the reference is computed afresh and the anchored position is chosen so that
// the object stays put.
void RectTransform::TakeTransformPosition() const {
    const Transform& transform = GetTransform();
    const Vector2 local = LocalXY(transform);
    const ObjectId parent = ParentId(transform);
    if (written_ && parent == writtenParent_) {
        // Measured against the reference the layout used, which is still the parent's as long as the parent
        // has not been laid out again (that re-applies this rectangle first).
        if (local != writtenLocal_) anchoredPosition_ = local - writtenReference_;
    } else {
        writtenReference_ = AnchorReference();
        anchoredPosition_ = local - writtenReference_;
        writtenParent_ = parent;
        written_ = true;
    }
    writtenLocal_ = local;
}

// Staging a field again replaces its value. The enum value is the index, so kFieldCount must match
// the number of entries in Field.
void RectTransform::StageField(Field field, Vector2 value) {
    staged_[static_cast<std::size_t>(field)] = value;
    hasStaged_ = true;
}

void RectTransform::ApplyStaged() {
    // Cleared first, because reading the anchor reference can settle the parent, which lays out
    // its children and so settles this rectangle again; with the flag still set, that would start
    // this method anew.
    hasStaged_ = false;
    auto take = [this](Field field) {
        std::optional<Vector2> value;
        // The swap empties the slot, so a later round of staging applies only its own fields.
        value.swap(staged_[static_cast<std::size_t>(field)]);
        return value;
    };
    // Anchors and pivot come before the position, since the anchor reference is computed from
    // them.
    if (auto value = take(Field::AnchorMin)) anchorMin_ = *value;
    if (auto value = take(Field::AnchorMax)) anchorMax_ = *value;
    if (auto value = take(Field::Pivot)) pivot_ = *value;
    if (auto value = take(Field::SizeDelta)) sizeDelta_ = *value;
    if (auto value = take(Field::AnchoredPosition)) {
        anchoredPosition_ = *value;
    } else {
        // Without an anchored position the object stays where its transform put it.
        anchoredPosition_ = LocalXY(GetTransform()) - AnchorReference();
    }
    // Offsets come last because they adjust the size and position set above. From sizeDelta 100,
    // position 0 and pivot 0.5, an offsetMin of 10 gives 40 and 30; an offsetMax of -10 then gives
    // -20 and 0, with both corners as asked.
    if (auto value = take(Field::OffsetMin)) MoveOffsetMin(*value);
    if (auto value = take(Field::OffsetMax)) MoveOffsetMax(*value);
    // Once, with every field in place, so that the children are laid out against the final rectangle.
    Apply();
}

// Moving the lower corner up by the shift shrinks the size by it. The pivot moves by the part of
// the shift that keeps the upper corner still: all of it at pivot 0, none at pivot 1.
void RectTransform::MoveOffsetMin(Vector2 offset) {
    const Vector2 shift = offset - (anchoredPosition_ - Scale(sizeDelta_, pivot_));
    sizeDelta_ -= shift;
    anchoredPosition_ += Scale(shift, Vector2::One() - pivot_);
}

void RectTransform::MoveOffsetMax(Vector2 offset) {
    const Vector2 shift = offset - (anchoredPosition_ + Scale(sizeDelta_, Vector2::One() - pivot_));
    sizeDelta_ += shift;
    anchoredPosition_ += Scale(shift, pivot_);
}

// ----- layout -----

Rect RectTransform::ParentLocalRect() const {
    const Transform* parent = GetTransform().Parent();
    const RectTransform* parentRect = parent ? parent->Owner().GetComponent<RectTransform>() : nullptr;
    // LocalRect settles the parent first, so pending changes up the chain of rectangles are
    // applied before this one is measured.
    return parentRect ? parentRect->LocalRect() : Rect{};
}

// With a parent from -100 to 100, anchors 0 and 1 and pivot 0.25, the reference is -50.
Vector2 RectTransform::AnchorReference() const {
    const Rect parent = ParentLocalRect();
    const Vector2 origin{parent.x, parent.y};
    const Vector2 lowerAnchor = origin + Scale(anchorMin_, parent.Size());
    const Vector2 upperAnchor = origin + Scale(anchorMax_, parent.Size());
    return lowerAnchor + Scale(upperAnchor - lowerAnchor, pivot_);
}

void RectTransform::Apply(Change change) {
    Transform& transform = GetTransform();
    const Vector2 reference = AnchorReference();
    const Vector2 local = reference + anchoredPosition_;
    if (LocalXY(transform) != local) transform.SetLocalPosition({local.x, local.y, transform.LocalPosition().z});
    // These are recorded before the children are laid out: each child reads this rectangle, which
    // settles it again, and with old values the position just written would pass for a direct
    // move.
    writtenLocal_ = local;
    writtenReference_ = reference;
    writtenParent_ = ParentId(transform);
    written_ = true;
    if (change == Change::Rectangle) LayOutChildren();
}

void RectTransform::LayOutChildren() {
    for (Transform* child : GetTransform().Children()) {
        RectTransform* childRect = child->Owner().GetComponent<RectTransform>();
        if (!childRect) continue;
        // Settling first reads a direct move of the child against its old reference; Apply then
        // replaces that reference and would overwrite the move.
        childRect->Settle();
        childRect->Apply();
    }
}

// ----- fields -----

Vector2 RectTransform::AnchorMin() const {
    Settle();
    return anchorMin_;
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    // Staged fields must be applied before the new value is set, or they would overwrite it at the
    // next use. The same holds for the other setters.
    Settle();
    anchorMin_ = anchor;
    Apply();
}

Vector2 RectTransform::AnchorMax() const {
    Settle();
    return anchorMax_;
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    Settle();
    anchorMax_ = anchor;
    Apply();
}

Vector2 RectTransform::Pivot() const {
    Settle();
    return pivot_;
}

void RectTransform::SetPivot(Vector2 pivot) {
    Settle();
    pivot_ = pivot;
    Apply();
}

Vector2 RectTransform::SizeDelta() const {
    Settle();
    return sizeDelta_;
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    Settle();
    sizeDelta_ = sizeDelta;
    Apply();
}

Vector2 RectTransform::AnchoredPosition() const {
    Settle();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Settle();
    anchoredPosition_ = position;
    Apply(Change::Position);
}

Vector2 RectTransform::OffsetMin() const {
    Settle();
    // The anchors' span cancels out between the corner and its anchor corner, so only sizeDelta
    // counts here.
    return anchoredPosition_ - Scale(sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    Settle();
    MoveOffsetMin(offset);
    Apply();
}

Vector2 RectTransform::OffsetMax() const {
    Settle();
    return anchoredPosition_ + Scale(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Settle();
    MoveOffsetMax(offset);
    Apply();
}

// ----- results -----

Vector2 RectTransform::Size() const {
    Settle();
    // With a parent 200 wide, anchors 0.25 and 0.75 and sizeDelta 20, the width is 120. Nothing
    // clamps it, so a sizeDelta below minus the span gives a negative size.
    return Scale(anchorMax_ - anchorMin_, ParentLocalRect().Size()) + sizeDelta_;
}

Rect RectTransform::LocalRect() const {
    const Vector2 size = Size();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::RectInParent() const {
    // Must come before anchoredPosition_ is read directly below, as this call settles it.
    const Rect local = LocalRect();
    const Vector2 position = AnchorReference() + anchoredPosition_;
    return {position.x + local.x, position.y + local.y, local.width, local.height};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    // Settling here can still move the transform, so the rectangle is read before the points are
    // transformed.
    const Rect local = LocalRect();
    const Transform& transform = GetTransform();
    return {transform.TransformPoint({local.XMin(), local.YMin(), 0}),
            transform.TransformPoint({local.XMin(), local.YMax(), 0}),
            transform.TransformPoint({local.XMax(), local.YMax(), 0}),
            transform.TransformPoint({local.XMax(), local.YMin(), 0})};
}

}  // namespace eng
