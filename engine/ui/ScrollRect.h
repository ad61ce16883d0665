#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvent.h"

namespace eng {

class Camera;
class RectTransform;
class Scrollbar;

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
// set directly; the viewport defaults to this object's own rectangle. So are the scrollbars: a bar's value
// is the normalized position on its axis (setting it moves the content), and the bar follows the content
// when it moves otherwise (a drag, a glide, a layout), at once or in the late frame step.
//
// Drags that start on the view (DragHandler, from the pointer input) move it: their screen points are turned
// into the viewport's units through the camera of the event.
class ScrollRect : public Component, public DragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    RectTransform* Content() const;
    void SetContent(RectTransform* content);
    void SetContentPath(std::string path);
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);
    void SetViewportPath(std::string path);

    Scrollbar* HorizontalScrollbar() const;
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    void SetHorizontalScrollbarPath(std::string path);
    Scrollbar* VerticalScrollbar() const;
    void SetVerticalScrollbar(Scrollbar* scrollbar);
    void SetVerticalScrollbarPath(std::string path);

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

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    // Measures the drag speed, glides after a release, and brings the scrollbars up to date.
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
    };

    // A scrollbar that this view listens to.
    struct BarLink {
        mutable Ref<Scrollbar> bar;
        std::string path;
        mutable ListenerId listener = 0;
        mutable Ref<Scrollbar> listened;
    };

    RectTransform* Resolve(Ref<RectTransform>& ref, const std::string& path) const;
    Scrollbar* ResolveBar(const BarLink& link, int axis) const;
    void SetBar(BarLink& link, Scrollbar* bar, std::string path);
    void Unlisten(const BarLink& link) const;
    // A bar's value moved the content: the bar keeps the value it was given.
    void FollowBar(int axis, float value);
    void UpdateBars();
    bool ToViewportPoint(Vector2 screenPoint, const Camera* camera, Vector2& point) const;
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
    BarLink bars_[2];
    Vector2 barsContentMin_;
    bool barsSynced_ = false;
    bool followingBar_ = false;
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
