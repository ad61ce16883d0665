/*
 * Turns each way of scrolling (a drag, a glide, a bar's value, a normalized position) into an
 * offset in viewport units and passes it to MoveContent, which clamps it, shifts the content's
 * anchored position, updates the bars and raises onValueChanged. The content's place is not stored
 * as the truth: Measure reads it from the transforms when it is needed, so moves made by a layout
 * count too. OnLateFrame measures the speed during a drag, glides after it, and brings the bars up
 * to date with moves that did not pass through MoveContent.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiSpace.h"

namespace eng {

namespace {

// Below this speed (viewport units per second) a glide has ended.
constexpr float kRestingSpeed = 1.0f;

}  // namespace

// ----- parts -----

RectTransform* ScrollRect::Resolve(Ref<RectTransform>& ref, const std::string& path) const {
    // The path is searched only while the reference is empty. A search that finds nothing leaves
    // it empty, so the next call tries again and an object added later is still found.
    if (ref) return ref.Get();
    if (path.empty()) return nullptr;
    const Transform* found = GetTransform().Find(path);
    ref = found ? found->Owner().GetComponent<RectTransform>() : nullptr;
    return ref.Get();
}

RectTransform* ScrollRect::Content() const { return Resolve(content_, contentPath_); }

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
    // With the path left in place, setting a null content would be undone by the next Resolve.
    contentPath_.clear();
    // The next speed measurement must not compare the new content's place with the old one's.
    hasLastContentMin_ = false;
}

void ScrollRect::SetContentPath(std::string path) {
    content_ = nullptr;
    contentPath_ = std::move(path);
    hasLastContentMin_ = false;
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = Resolve(viewport_, viewportPath_)) return viewport;
    return Owner().GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
    viewportPath_.clear();
}

void ScrollRect::SetViewportPath(std::string path) {
    viewport_ = nullptr;
    viewportPath_ = std::move(path);
}

void ScrollRect::SetDecelerationRate(float rate) { decelerationRate_ = Clamp01(rate); }

// ----- scrollbars -----

Scrollbar* ScrollRect::ResolveBar(const BarLink& link, int axis) const {
    if (!link.bar && !link.path.empty()) {
        const Transform* found = GetTransform().Find(link.path);
        link.bar = found ? found->Owner().GetComponent<Scrollbar>() : nullptr;
    }
    Scrollbar* bar = link.bar.Get();
    // The getters and UpdateBars come through here often, so a listener is added only when the bar
    // is not the one already listened to, and the old one is removed first.
    if (bar && link.listened.Get() != bar) {
        Unlisten(link);
        // The bar may outlive this view, so the listener holds a Ref and tests it before use. The
        // const_cast is needed because bars are resolved from const getters.
        link.listener = bar->onValueChanged.AddListener([self = Ref<ScrollRect>(const_cast<ScrollRect*>(this)), axis](float value) {
            if (self) self->FollowBar(axis, value);
        });
        link.listened = bar;
    }
    return bar;
}

void ScrollRect::Unlisten(const BarLink& link) const {
    if (Scrollbar* listened = link.listened.Get()) listened->onValueChanged.RemoveListener(link.listener);
    link.listened = nullptr;
    link.listener = 0;
}

void ScrollRect::SetBar(BarLink& link, Scrollbar* bar, std::string path) {
    // Must run while the link still knows the bar it listened to. The new bar gets its listener in
    // the next ResolveBar, at the latest when OnLateFrame sees barsSynced_ false and calls
    // UpdateBars.
    Unlisten(link);
    link.bar = bar;
    link.path = std::move(path);
    barsSynced_ = false;
}

Scrollbar* ScrollRect::HorizontalScrollbar() const { return ResolveBar(bars_[0], 0); }
void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) { SetBar(bars_[0], scrollbar, ""); }
void ScrollRect::SetHorizontalScrollbarPath(std::string path) { SetBar(bars_[0], nullptr, std::move(path)); }
Scrollbar* ScrollRect::VerticalScrollbar() const { return ResolveBar(bars_[1], 1); }
void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) { SetBar(bars_[1], scrollbar, ""); }
void ScrollRect::SetVerticalScrollbarPath(std::string path) { SetBar(bars_[1], nullptr, std::move(path)); }

void ScrollRect::FollowBar(int axis, float value) {
    // Set around the move, because MoveContent calls UpdateBars, which would otherwise write a
    // recomputed value back into the bar.
    followingBar_ = true;
    Vector2 position = NormalizedPosition();
    position[axis] = value;
    SetNormalizedPosition(position);
    followingBar_ = false;
}

// The bars show where the content stands, except the bar that just moved it, which keeps its exact value.
void ScrollRect::UpdateBars() {
    Bounds content, view;
    if (!Measure(content, view)) return;
    // Recorded before the early return below, so that OnLateFrame finds the bars in step and does
    // not overwrite the value of the bar that moved the content.
    barsContentMin_ = content.min;
    barsSynced_ = true;
    if (followingBar_) return;
    const Vector2 position = NormalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = ResolveBar(bars_[axis], axis);
        if (!bar) continue;
        const float contentSize = content.Size()[axis];
        // A view of 200 over a content of 800 gives a handle of 0.25. Content smaller than the
        // view, or without any size, gives a full handle.
        bar->SetSize(contentSize > 0 ? std::min(1.0f, view.Size()[axis] / contentSize) : 1.0f);
        // Raising the bar's event here would call FollowBar and move the content again, to a
        // rounded place if the bar has steps.
        bar->SetValueWithoutNotify(position[axis]);
    }
}

void ScrollRect::OnDestroy() {
    Unlisten(bars_[0]);
    Unlisten(bars_[1]);
}

// ----- geometry -----

bool ScrollRect::Measure(Bounds& content, Bounds& view) const {
    const RectTransform* contentRect = Content();
    const RectTransform* viewportRect = Viewport();
    if (!contentRect || !viewportRect) return false;
    const Rect viewLocal = viewportRect->LocalRect();
    view = {{viewLocal.XMin(), viewLocal.YMin()}, {viewLocal.XMax(), viewLocal.YMax()}};
    const Transform& viewTransform = viewportRect->GetTransform();
    bool first = true;
    // The box around all four corners is taken in the viewport's space, so a scaled or rotated
    // content is measured by the upright rectangle that encloses it.
    for (const Vector3& corner : contentRect->WorldCorners()) {
        const Vector3 local = viewTransform.InverseTransformPoint(corner);
        const Vector2 point{local.x, local.y};
        content.min = first ? point : Min(content.min, point);
        content.max = first ? point : Max(content.max, point);
        first = false;
    }
    return true;
}

Vector2 ScrollRect::ClampOffset(Vector2 offset, const Bounds& content, const Bounds& view) const {
    const bool scrolls[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis) {
        if (!scrolls[axis]) {
            offset[axis] = 0;
            continue;
        }
        if (movementType_ == MovementType::Unrestricted) continue;
        // Where the content's lower edge may go: covering the view, or inside it when smaller.
        const float farEdge = view.max[axis] - content.Size()[axis];
        // For a view from 0 to 100, a content of 300 has farEdge -200 and may stand from -200 to
        // 0; a content of 40 has farEdge 60 and may stand from 0 to 60. Taking the min and max
        // serves both cases.
        const float lowest = std::min(view.min[axis], farEdge);
        const float highest = std::max(view.min[axis], farEdge);
        // Only a clamped offset is recomputed, so that an unclamped one stays exactly as asked.
        const float target = content.min[axis] + offset[axis];
        if (target < lowest) offset[axis] = lowest - content.min[axis];
        if (target > highest) offset[axis] = highest - content.min[axis];
    }
    return offset;
}

Vector2 ScrollRect::MoveContent(Vector2 offset) {
    Bounds content, view;
    if (!Measure(content, view)) return Vector2::Zero();
    const Vector2 applied = ClampOffset(offset, content, view);
    // A move that the clamp reduces to nothing raises no event.
    if (applied == Vector2::Zero()) return applied;
    RectTransform& contentRect = *Content();
    // The offset is in viewport units; the anchored position is in the content's parent's.
    const Vector3 world = Viewport()->GetTransform().TransformVector({applied.x, applied.y, 0});
    // Without a parent, the world's axes are already the ones the anchored position uses.
    const Transform* parent = contentRect.GetTransform().Parent();
    const Vector3 inParent = parent ? parent->InverseTransformVector(world) : world;
    contentRect.SetAnchoredPosition(contentRect.AnchoredPosition() + Vector2{inParent.x, inParent.y});
    // The bars come first, so that listeners of onValueChanged find them at the new place.
    UpdateBars();
    onValueChanged.Invoke(NormalizedPosition());
    return applied;
}

// ----- normalized position -----

Vector2 ScrollRect::NormalizedPosition() const {
    Bounds content, view;
    if (!Measure(content, view)) return Vector2::Zero();
    Vector2 position;
    for (int axis = 0; axis < 2; ++axis) {
        // With a view from 0 to 100 and a content of 300 starting at -50, 200 units are hidden and
        // the position is 50 / 200 = 0.25. Unrestricted movement can take it outside 0 to 1.
        const float hidden = content.Size()[axis] - view.Size()[axis];
        position[axis] = hidden > 0 ? (view.min[axis] - content.min[axis]) / hidden : 0.0f;
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Bounds content, view;
    if (!Measure(content, view)) return;
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = content.Size()[axis] - view.Size()[axis];
        // The inverse of NormalizedPosition: with the same sizes, 0.25 asks for a lower edge at
        // -50. Values outside 0 to 1 are limited only by ClampOffset.
        if (hidden > 0) offset[axis] = view.min[axis] - position[axis] * hidden - content.min[axis];
    }
    MoveContent(offset);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedPosition({position, VerticalNormalizedPosition()});
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetNormalizedPosition({HorizontalNormalizedPosition(), position});
}

// ----- dragging and inertia -----

void ScrollRect::BeginDrag(Vector2 pointer) {
    Bounds content, view;
    if (!Measure(content, view)) return;
    dragging_ = true;
    // Touching the view stops a running glide.
    velocity_ = Vector2::Zero();
    dragPointerStart_ = pointer;
    dragContentStart_ = content.min;
}

void ScrollRect::Drag(Vector2 pointer) {
    Bounds content, view;
    if (!dragging_ || !Measure(content, view)) return;
    // Measured from the start of the drag, not from the last pointer, so content held at an edge
    // does not drift away from the pointer when it comes back. Content that began at -100 with the
    // pointer 20 lower belongs at -120; if it now stands at -110, the offset is -10.
    MoveContent(dragContentStart_ + (pointer - dragPointerStart_) - content.min);
}

// The velocity is kept on purpose: it is the speed at which the glide begins.
void ScrollRect::EndDrag() { dragging_ = false; }

bool ScrollRect::ToViewportPoint(Vector2 screenPoint, const Camera* camera, Vector2& point) const {
    const RectTransform* viewport = Viewport();
    return viewport && UiSpace::ScreenPointToLocalPointInRectangle(*viewport, screenPoint, camera, point);
}

// The content follows the finger from where it went down, not from where the drag was recognised.
void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    Vector2 press, now;
    // Both points are converted before any state changes, so a failed conversion starts no drag.
    if (!ToViewportPoint(event.pressPosition, event.camera, press) || !ToViewportPoint(event.position, event.camera, now)) return;
    BeginDrag(press);
    Drag(now);
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    Vector2 point;
    if (ToViewportPoint(event.position, event.camera, point)) Drag(point);
}

void ScrollRect::OnEndDrag(const PointerEvent&) { EndDrag(); }

void ScrollRect::OnLateFrame() {
    const float dt = Engine::Get().GetClock().UnscaledDeltaTime();
    Bounds content, view;
    // A zero time step would divide by zero in the speed below.
    if (dt <= 0 || !Measure(content, view)) return;
    if (dragging_) {
        // Moving 8 units in 0.016 seconds gives 500 units per second.
        if (hasLastContentMin_) velocity_ = (content.min - lastContentMin_) / dt;
    } else if (!inertia_) {
        velocity_ = Vector2::Zero();
    } else if (velocity_ != Vector2::Zero()) {
        const Vector2 wanted = velocity_ * dt;
        const Vector2 applied = MoveContent(wanted);
        // The powers of successive frames multiply to the same total whatever the frame rate: at
        // the default rate of 0.135, half a second leaves about 0.37 of the speed.
        const float keep = std::pow(decelerationRate_, dt);
        for (int axis = 0; axis < 2; ++axis) {
            // Stopped by an edge, or slowed to rest.
            const bool blocked = applied[axis] != wanted[axis];
            velocity_[axis] = blocked ? 0.0f : velocity_[axis] * keep;
            if (std::fabs(velocity_[axis]) < kRestingSpeed) velocity_[axis] = 0;
        }
        // The glide moved the content, so the place remembered below must be read again.
        Measure(content, view);
    }
    lastContentMin_ = content.min;
    hasLastContentMin_ = true;
    if (!barsSynced_ || content.min != barsContentMin_) UpdateBars();
}

}  // namespace eng
