#pragma once

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

// The rectangle of an interface element, laid out inside its parent's rectangle. It sits beside the object's
// Transform and drives the transform's local x and y; z, rotation and scale stay the transform's own.
//
// Layout, all in the parent's units (the parent's rectangle is the zero rectangle at the parent's origin when
// the parent has no RectTransform):
//   anchorMin, anchorMax  fractions of the parent's rectangle; the anchor corners are
//                         parentMin + anchor × parentSize;
//   pivot                 the point of this rectangle (as fractions of its size) that the anchored position
//                         places, and the origin of LocalRect;
//   sizeDelta             size = (anchorMax − anchorMin) × parentSize + sizeDelta;
//   anchoredPosition      the pivot's offset from the anchor reference point, the anchor corners blended by
//                         the pivot;
//   offsetMin, offsetMax  the rectangle's lower-left corner relative to the lower-left anchor corner, and its
//                         upper-right corner relative to the upper-right one (another view of the same two
//                         values: setting one corner keeps the other corner where it is).
// Changing the pivot keeps the anchored position and the size, so the rectangle moves around the pivot.
//
// The transform stays the truth for position: a change made to the transform's local position directly (a
// tween, a re-parenting that keeps the world position) shows in anchoredPosition. When a rectangle's size,
// pivot or anchors change, its child rectangles are laid out again.
//
// Adding a RectTransform never moves the object: its anchored position is read from the transform. Template
// fields are collected and applied together in a fixed order (anchors, pivot, size, anchored position, corner
// offsets) at the first use, so that a template means the same whatever its key order; without an anchored
// position or offsets the object stays where the template's "position" put it.
class RectTransform : public Component {
public:
    enum class Field { AnchorMin, AnchorMax, Pivot, SizeDelta, AnchoredPosition, OffsetMin, OffsetMax };

    // The object's RectTransform, added when it has none.
    static RectTransform& Of(SceneObject& object);

    Vector2 AnchorMin() const;
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const;
    void SetAnchorMax(Vector2 anchor);
    Vector2 Pivot() const;
    void SetPivot(Vector2 pivot);
    Vector2 SizeDelta() const;
    void SetSizeDelta(Vector2 sizeDelta);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 offset);

    Vector2 Size() const;
    // The rectangle in its own space, measured from the pivot.
    Rect LocalRect() const;
    // The rectangle in its parent's space, before this object's own rotation and scale.
    Rect RectInParent() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;

    // For templates: remembers a field, applied with the others at the first use (see above).
    void StageField(Field field, Vector2 value);

    void OnCreate() override { Settle(); }

private:
    static constexpr std::size_t kFieldCount = 7;

    // Applies staged template fields and takes in direct changes of the transform's local position.
    void Settle() const;
    void TakeTransformPosition() const;
    void ApplyStaged();
    // Moves one corner to the offset from its anchor corner, keeping the other corner.
    void MoveOffsetMin(Vector2 offset);
    void MoveOffsetMax(Vector2 offset);
    // Writes the layout to the transform and lays out the child rectangles again. A move alone (a new anchored
    // position) changes nothing of the rectangle the children are laid out in, so they are left as they are.
    enum class Change { Rectangle, Position };
    void Apply(Change change = Change::Rectangle);
    void LayOutChildren();
    Rect ParentLocalRect() const;
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;

    // What Apply last wrote, to tell a direct change of the transform from the layout's own.
    mutable bool written_ = false;
    mutable Vector2 writtenLocal_;
    mutable Vector2 writtenReference_;
    mutable ObjectId writtenParent_;

    mutable bool hasStaged_ = false;
    std::array<std::optional<Vector2>, kFieldCount> staged_;
};

}  // namespace eng
