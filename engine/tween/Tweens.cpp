/*
 * Turns each request for a tween into a slot of the running engine's tween system and gives back a
 * handle built from the slot's id. Make creates the slot, the calling function fills in what its
 * kind needs, and the handle is built last. Transform tweens go through OfTransform, which records
 * the target's id and the end value as plain floats; value tweens leave the target unset and put
 * their callbacks in the slot's access object. No start value is read and no setter is called
 * here.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

namespace {

TweenSystem& System() { return TweenSystem::Of(Engine::Get()); }

// Hands back two things: a reference through which the caller fills the slot straight away, and
// the id, written to the last parameter.
TweenSlot& Make(TweenKind kind, float duration, Ease ease, TweenId& id) { return System().Create(kind, duration, ease, id); }

// `end` must point to at least `count` floats; they are copied into the slot before returning. The
// callers here pass 1, 3 or 4.
Tween OfTransform(TweenKind kind, Transform& transform, const float* end, int count, float duration, Ease ease) {
    TweenId id;
    TweenSlot& slot = Make(kind, duration, ease, id);
    // The id is stored rather than a pointer, so the slot holds no address that would dangle once
    // the transform is destroyed.
    slot.target = transform.Id();
    slot.hasTarget = true;
    for (int i = 0; i < count; ++i) slot.to[i] = end[i];
    return Tween(id);
}

Tween OfTransform(TweenKind kind, Transform& transform, Vector3 end, float duration, Ease ease) {
    const float values[] = {end.x, end.y, end.z};
    return OfTransform(kind, transform, values, 3, duration, ease);
}

Tween OfTransform(TweenKind kind, Transform& transform, Quaternion end, float duration, Ease ease) {
    // Brought to length 1, so the length of the argument does not matter: (0, 0, 0, 2) is stored
    // as (0, 0, 0, 1).
    const Quaternion unit = end.Normalized();
    const float values[] = {unit.x, unit.y, unit.z, unit.w};
    return OfTransform(kind, transform, values, 4, duration, ease);
}

}  // namespace

Tween Tweens::Move(Transform& transform, Vector3 end, float duration, Ease ease) {
    return OfTransform(TweenKind::Position, transform, end, duration, ease);
}

Tween Tweens::MoveY(Transform& transform, float endY, float duration, Ease ease) {
    // The address of a by-value parameter is enough, as OfTransform copies the float before this
    // call returns.
    return OfTransform(TweenKind::PositionY, transform, &endY, 1, duration, ease);
}

Tween Tweens::LocalMove(Transform& transform, Vector3 end, float duration, Ease ease) {
    return OfTransform(TweenKind::LocalPosition, transform, end, duration, ease);
}

Tween Tweens::Rotate(Transform& transform, Quaternion end, float duration, Ease ease) {
    return OfTransform(TweenKind::Rotation, transform, end, duration, ease);
}

Tween Tweens::LocalRotate(Transform& transform, Quaternion end, float duration, Ease ease) {
    return OfTransform(TweenKind::LocalRotation, transform, end, duration, ease);
}

Tween Tweens::LookAt(Transform& transform, Vector3 point, float duration, Ease ease) {
    return OfTransform(TweenKind::LookAt, transform, point, duration, ease);
}

Tween Tweens::Scale(Transform& transform, Vector3 end, float duration, Ease ease) {
    return OfTransform(TweenKind::Scale, transform, end, duration, ease);
}

Tween Tweens::ScaleX(Transform& transform, float endX, float duration, Ease ease) {
    return OfTransform(TweenKind::ScaleX, transform, &endX, 1, duration, ease);
}

Tween Tweens::FloatTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                      Ease ease) {
    TweenId id;
    TweenSlot& slot = Make(TweenKind::Float, duration, ease, id);
    slot.to[0] = end;
    slot.access = FloatAccess{std::move(getter), std::move(setter)};
    return Tween(id);
}

Tween Tweens::FloatFromTo(float start, float end, float duration, std::function<void(float)> setter, Ease ease) {
    TweenId id;
    TweenSlot& slot = Make(TweenKind::Float, duration, ease, id);
    slot.from[0] = start;
    slot.to[0] = end;
    // Marks `from` as already given. The getter below is null, so there is nothing to read a start
    // value from.
    slot.fixedStart = true;
    slot.access = FloatAccess{nullptr, std::move(setter)};
    return Tween(id);
}

Tween Tweens::Vector2To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                        float duration, Ease ease) {
    TweenId id;
    TweenSlot& slot = Make(TweenKind::Vector2, duration, ease, id);
    slot.to[0] = end.x;
    slot.to[1] = end.y;
    slot.access = Vector2Access{std::move(getter), std::move(setter)};
    return Tween(id);
}

Tween Tweens::Vector3To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                        float duration, Ease ease) {
    TweenId id;
    TweenSlot& slot = Make(TweenKind::Vector3, duration, ease, id);
    slot.to[0] = end.x;
    slot.to[1] = end.y;
    slot.to[2] = end.z;
    slot.access = Vector3Access{std::move(getter), std::move(setter)};
    return Tween(id);
}

Tween Tweens::CountTo(int start, int end, float duration, std::function<void(int)> setter, Ease ease) {
    TweenId id;
    TweenSlot& slot = Make(TweenKind::Int, duration, ease, id);
    slot.fixedStart = true;
    // Both ends stay integers in the access object, and `from` and `to` are not set here. A float
    // could not hold every int: 16777217 would become 16777216.
    slot.access = IntAccess{std::move(setter), start, end};
    return Tween(id);
}

Tween Tweens::Interval(float seconds) {
    TweenId id;
    Make(TweenKind::Interval, seconds, Ease::Linear, id);
    return Tween(id);
}

Sequence Tweens::MakeSequence() {
    TweenId id;
    Make(TweenKind::Sequence, 0, Ease::Linear, id);
    return Sequence(id);
}

int Tweens::Kill(const Object& target, bool complete) { return System().Kill(target.Id(), complete); }

int Tweens::KillAll(bool complete) { return System().KillAll(complete); }

}  // namespace eng
