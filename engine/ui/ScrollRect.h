#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace eng {

class RectTransform;

// A view that scrolls its content rectangle inside a viewport rectangle. The content moves by dragging
// (BeginDrag/Drag/EndDrag with pointer positions in the viewport's local units, as the host's input hands
// them over) and glides on after a release with inertia, losing speed by `decelerationRate` (the fraction
// of the velocity left after one second of unscaled time). Clamped movement keeps the content covering the
// viewport (or, when it is smaller, inside it); unrestricted movement lets it go anywhere.
//
// The normalized position is where the viewport stands over the content on each axis: 0 at the content's
// left or bottom edge, 1 at its right or top edge; 0 on an axis where the content is no larger than the
// viewport. onValueChanged is raised with it whenever the content moves.
//
// The content and the viewport are found by path below this object on first use (the template form), or
// set directly; the viewport defaults to this object's own rectangle.
class ScrollRect : public Component {
public:
    enum class MovementType { Unrestricted, Clamped };

    RectTransform* Content() const;
    void SetContent(RectTransform* content);
    void SetContentPath(std::string path);
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);
    void SetViewportPath(std::string path);

    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool scrolls) { horizontal_ = scrolls; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool scrolls) { vertical_ = scrolls; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool inertia) { inertia_ = inertia; }
    float DecelerationRate() const { return decelerationRate_; }
    // Clamped to [0, 1].
    void SetDecelerationRate(float rate);

    // Viewport units per second.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = Vector2::Zero(); }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float position);

    void BeginDrag(Vector2 pointer);
    void Drag(Vector2 pointer);
    void EndDrag();
    bool IsDragging() const { return dragging_; }

    Event<Vector2> onValueChanged;

    // Measures the drag speed, and glides after a release.
    void OnLateFrame() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
    };

    RectTransform* Resolve(Ref<RectTransform>& ref, const std::string& path) const;
    // The content's and the viewport's rectangles in the viewport's local space; false without both.
    bool Measure(Bounds& content, Bounds& view) const;
    // Moves the content by an offset in viewport units (enabled axes only, clamped if so set) and returns
    // the offset applied.
    Vector2 MoveContent(Vector2 offset);
    Vector2 ClampOffset(Vector2 offset, const Bounds& content, const Bounds& view) const;

    mutable Ref<RectTransform> content_;
    mutable Ref<RectTransform> viewport_;
    std::string contentPath_;
    std::string viewportPath_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Clamped;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 dragPointerStart_;
    Vector2 dragContentStart_;
    Vector2 lastContentMin_;
    bool hasLastContentMin_ = false;
};

}  // namespace eng
