/*
 * Carries out the calls on tween and sequence handles. A handle holds only an id, so each call
 * looks the tween up in the current TweenSystem and does nothing when the system or the tween is
 * gone. Setters write straight into the slot found, while sequences work out a start time and
 * leave the rest to AddPart.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

namespace {

TweenSlot* Slot(TweenId id) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->Find(id) : nullptr;
}

}  // namespace

bool Tween::IsActive() const { return Slot(id_) != nullptr; }

bool Tween::IsNested() const {
    const TweenSlot* slot = Slot(id_);
    return slot && slot->nested;
}

float Tween::Duration() const {
    const TweenSlot* slot = Slot(id_);
    return slot ? slot->duration : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSlot* slot = Slot(id_)) {
        slot->ease = ease;
        // Drops a curve set earlier, so the last SetEase call decides.
        slot->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(std::shared_ptr<const AnimationCurve> curve) {
    if (TweenSlot* slot = Slot(id_)) slot->curve = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative and NaN delays become 0.
    if (TweenSlot* slot = Slot(id_)) slot->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenSlot* slot = Slot(id_)) {
        // Any negative count is stored as -1, so -5 loops for ever, and 0 becomes 1.
        slot->loops = loops < 0 ? -1 : loops == 0 ? 1 : loops;
        slot->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (TweenSlot* slot = Slot(id_)) slot->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (TweenSlot* slot = Slot(id_)) slot->snapping = snapping;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (TweenSlot* slot = Slot(id_)) {
        // Keeps the target's id rather than a pointer to it.
        slot->target = target.Id();
        slot->hasTarget = true;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenSlot* slot = Slot(id_)) slot->onComplete = std::move(callback);
    return *this;
}

bool Tween::Kill(bool complete) {
    TweenSystem* system = TweenSystem::Current();
    return system && system->Kill(id_, complete);
}

// ----- sequences -----

Sequence& Sequence::Append(Tween tween) {
    if (TweenSystem* system = TweenSystem::Current(); system && system->Find(id_)) {
        // The sequence's present length is the new part's start: after a single part of 0.5
        // seconds, the next one starts at 0.5.
        system->AddPart(id_, tween.Id(), system->Find(id_)->duration);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenSystem* system = TweenSystem::Current(); system && system->Find(id_)) {
        // Starts with the latest part instead of after it, so a tween joined to one that starts at
        // 0.5 starts at 0.5 too.
        system->AddPart(id_, tween.Id(), system->Find(id_)->lastPartStart);
    }
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    if (TweenSystem* system = TweenSystem::Current()) system->AddPart(id_, tween.Id(), time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenSystem* system = TweenSystem::Current();
    // Checked before Create, so that a stale sequence leaves no stray interval behind.
    if (!system || !system->Find(id_)) return *this;
    TweenId interval;
    system->Create(TweenKind::Interval, seconds, Ease::Linear, interval);
    // A refused interval belongs to no sequence, so it is killed here.
    if (!system->AddPart(id_, interval, system->Find(id_)->duration)) system->Kill(interval, false);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenSystem* system = TweenSystem::Current();
    if (!system || !system->Find(id_)) return *this;
    TweenId call;
    // A callback is an interval of zero length whose completion does the work, so it adds no time
    // to the sequence.
    system->Create(TweenKind::Interval, 0, Ease::Linear, call).onComplete = std::move(callback);
    // Killed without completing, so a refused callback is not called.
    if (!system->AddPart(id_, call, system->Find(id_)->duration)) system->Kill(call, false);
    return *this;
}

}  // namespace eng
