/*
 * Keeps tween records in a reusable pool and, once a frame, moves each stand-alone tween along its
 * own timeline. The path runs from OnAfterRoutines through Step and Drive to GoTo, which either
 * captures and writes a value or, for a sequence, plays the parts recursively. Handles are an
 * index plus a serial, so a handle to a released record simply stops matching. User callbacks can
 * run in the middle of a play; a kill they ask for on the tween being played is only noted in its
 * record, and Drive acts on it once the play has returned. Parts of a sequence stay in the pool
 * but are driven and released only through their sequence.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace eng {

namespace {

TweenSystem* g_current = nullptr;
// Process-wide, so that no handle from an earlier engine matches a record of a later one.
std::uint32_t g_nextSerial = 1;

// Infinity as a span means that no position ever reaches it, so an endless tween never reports its
// own end.
constexpr float kEndless = std::numeric_limits<float>::infinity();

// Which loop a time along the loops falls in, and how far into it. A time on the boundary between two
// loops belongs to the earlier one (its end), so that a tween that lands exactly there shows its end value.
struct LoopPlace {
    std::int64_t index;
    float within;  // 0..length
};

// Needs a length above 0; callers handle tweens of no length themselves. With length 2 and 3
// loops, time 2 gives ceil(1) - 1 = loop 0 at 2, time 2.5 gives loop 1 at 0.5, and time 6 gives
// loop 2 at 2. A negative loop count leaves the index without an upper limit.
LoopPlace LoopAt(float time, float length, int loops) {
    if (time <= 0) return {0, 0};
    float index = std::ceil(time / length) - 1;
    if (loops > 0) index = std::min(index, float(loops - 1));
    index = std::max(index, 0.0f);
    return {std::int64_t(index), Clamp(time - index * length, 0.0f, length)};
}

// Loops count from 0, so a yoyo runs forwards on even loops and backwards on odd ones.
bool PlaysForwards(LoopType type, std::int64_t loop) { return type == LoopType::Restart || loop % 2 == 0; }

// Keeps the time of an endless tween within its first two periods (a period ends where the pattern
// repeats), so that float precision does not wear away.
float Rewound(float time, float length, LoopType type) {
    // A yoyo repeats only after going there and back. With length 2 its period is 4, so time 9
    // becomes 1, while time 8 becomes 4: the end of a period stays an end and doesn't jump to the
    // start.
    const float period = type == LoopType::Yoyo ? 2 * length : length;
    if (!(time > period)) return time;
    return time - (std::ceil(time / period) - 1) * period;
}

// The cast is unchecked, so this is only for kinds that WritesTransform accepts. The result can be
// null, and callers test for it.
Transform* TargetTransform(const TweenSlot& slot) { return static_cast<Transform*>(Object::Lookup(slot.target)); }

Vector3 ToVector3(const float* v) { return {v[0], v[1], v[2]}; }
Quaternion ToQuaternion(const float* v) { return {v[0], v[1], v[2], v[3]}; }
void Store(float* out, Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
void Store(float* out, Vector2 v) {
    out[0] = v.x;
    out[1] = v.y;
}
void Store(float* out, Quaternion q) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

// std::lerp is exact at both ends, so a finished tween writes its end value itself.
float Blend(const TweenSlot& slot, int i, float e) {
    // The eased progress may lie outside 0..1 for eases that overshoot, and the blend then goes
    // past the end values. Snapping rounds each component after blending; rotations and ints don't
    // pass through here and so ignore it.
    const float value = std::lerp(slot.from[i], slot.to[i], e);
    return slot.snapping ? RoundToEven(value) : value;
}
Vector3 Blend3(const TweenSlot& slot, float e) { return {Blend(slot, 0, e), Blend(slot, 1, e), Blend(slot, 2, e)}; }

bool WritesTransform(TweenKind kind) {
    switch (kind) {
        case TweenKind::Position:
        case TweenKind::PositionY:
        case TweenKind::LocalPosition:
        case TweenKind::Rotation:
        case TweenKind::LocalRotation:
        case TweenKind::LookAt:
        case TweenKind::Scale:
        case TweenKind::ScaleX: return true;
        default: return false;
    }
}

// The exact ends are returned without interpolating, so a finished turn lands on precisely the
// stored rotation. In between, the unclamped form keeps the overshoot of an ease.
Quaternion Turn(const TweenSlot& slot, float e) {
    if (e == 0) return ToQuaternion(slot.from);
    if (e == 1) return ToQuaternion(slot.to);
    return SlerpUnclamped(ToQuaternion(slot.from), ToQuaternion(slot.to), e);
}

void WriteTransform(Transform& transform, const TweenSlot& slot, float e) {
    switch (slot.kind) {
        case TweenKind::Position: transform.SetPosition(Blend3(slot, e)); break;
        case TweenKind::PositionY: {
            // The current position is read again on each write and only y is replaced, so x and z
            // can be moved by other code or another tween meanwhile. ScaleX treats y and z the
            // same way.
            Vector3 position = transform.Position();
            position.y = Blend(slot, 0, e);
            transform.SetPosition(position);
            break;
        }
        case TweenKind::LocalPosition: transform.SetLocalPosition(Blend3(slot, e)); break;
        case TweenKind::Rotation:
        case TweenKind::LookAt: transform.SetRotation(Turn(slot, e)); break;
        case TweenKind::LocalRotation: transform.SetLocalRotation(Turn(slot, e)); break;
        case TweenKind::Scale: transform.SetLocalScale(Blend3(slot, e)); break;
        case TweenKind::ScaleX: {
            Vector3 scale = transform.LocalScale();
            scale.x = Blend(slot, 0, e);
            transform.SetLocalScale(scale);
            break;
        }
        default: break;
    }
}

}  // namespace

TweenSystem::TweenSystem(const Clock& clock) : clock_(clock) {
    assert(!g_current && "only one TweenSystem may exist: get it with TweenSystem::Of(engine)");
    g_current = this;
}

TweenSystem::~TweenSystem() { g_current = nullptr; }

TweenSystem& TweenSystem::Of(Engine& engine) {
    if (TweenSystem* system = engine.GetSystem<TweenSystem>()) return *system;
    return engine.AddSystem<TweenSystem>(engine.GetClock());
}

TweenSystem* TweenSystem::Current() { return g_current; }

// ----- records -----

TweenSlot* TweenSystem::Find(TweenId id) {
    // Free records have serial 0, so an id with serial 0 must be refused first or it would match
    // one. For the rest, the serial tells the tween the id was made for from a later one in the
    // same record.
    if (id.serial == 0 || id.index >= slots_.size()) return nullptr;
    TweenSlot& slot = slots_[id.index];
    return slot.serial == id.serial ? &slot : nullptr;
}

const TweenSlot* TweenSystem::Find(TweenId id) const { return const_cast<TweenSystem*>(this)->Find(id); }

// Takes the most recently freed record, or grows the pool. The fields not reset here (callback,
// access, curve and parts) were emptied by Release, so a new field in TweenSlot has to be reset in
// one of the two places. The returned reference survives later growth, because adding at the end
// of a deque doesn't move its elements.
TweenSlot& TweenSystem::Create(TweenKind kind, float duration, Ease ease, TweenId& id) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = std::uint32_t(slots_.size());
        slots_.emplace_back();
        // Room for every record to be freed, so that releasing one never allocates.
        if (free_.capacity() < slots_.size()) free_.reserve(2 * slots_.size());
    }
    TweenSlot& slot = slots_[index];
    // The counter wraps to 0 after the largest 32-bit value, and 0 marks a free record, so it is
    // skipped.
    if (g_nextSerial == 0) g_nextSerial = 1;
    slot.serial = g_nextSerial++;
    slot.kind = kind;
    slot.ease = ease;
    slot.loopType = LoopType::Restart;
    slot.pendingKill = PendingKill::None;
    slot.unscaled = slot.snapping = slot.started = slot.fixedStart = slot.nested = slot.busy = slot.hasTarget = false;
    slot.loops = 1;
    slot.delay = 0;
    // Written so that NaN as well as a negative duration becomes 0.
    slot.duration = duration > 0 ? duration : 0;
    slot.position = -1;
    slot.createdFrame = clock_.FrameCount();
    slot.target = {};
    std::fill(std::begin(slot.from), std::end(slot.from), 0.0f);
    std::fill(std::begin(slot.to), std::end(slot.to), 0.0f);
    slot.lastPartStart = 0;
    id = {index, slot.serial};
    playing_.push_back(id);
    return slot;
}

// The serial is cleared first, so handles stop matching before any closure is destroyed, and a
// second call returns at once. The index goes to the free list last, when the record is empty and
// may be reused. The entry in playing_ stays behind until the next sweep; its old serial makes
// Find reject it.
void TweenSystem::Release(std::uint32_t index) {
    TweenSlot& slot = slots_[index];
    if (slot.serial == 0) return;
    slot.serial = 0;
    for (const SequencePart& part : slot.parts) Release(part.index);
    slot.parts.clear();
    slot.onComplete = nullptr;
    slot.access = std::monostate{};
    slot.curve.reset();
    free_.push_back(index);
}

float TweenSystem::Span(const TweenSlot& slot) const {
    if (slot.loops < 0) return kEndless;
    // The delay counts once, not per loop: delay 1, duration 2 and 3 loops give 7. A loop count of
    // 0 counts as one loop.
    return slot.delay + slot.duration * float(std::max(slot.loops, 1));
}

// An endless tween has no final end, so completing it means going to the end of the loop it is in.
// With delay 1, duration 2 and position 4.5, it is 3.5 into its loops, in loop 1, and ends at 1 +
// 2 * 2 = 5.
float TweenSystem::EndPosition(const TweenSlot& slot) const {
    if (slot.loops >= 0 || slot.duration <= 0) return slot.delay + slot.duration * float(std::max(slot.loops, 1));
    const LoopPlace place = LoopAt(std::max(slot.position - slot.delay, 0.0f), slot.duration, -1);
    return slot.delay + float(place.index + 1) * slot.duration;
}

std::size_t TweenSystem::PlayingCount() const {
    // The list may still hold released tweens and ones that have since become parts, because it is
    // swept only once a frame.
    return std::size_t(std::count_if(playing_.begin(), playing_.end(), [this](TweenId id) {
        const TweenSlot* slot = Find(id);
        return slot && !slot->nested;
    }));
}

// ----- killing -----

bool TweenSystem::Kill(TweenId id, bool complete) {
    TweenSlot* slot = Find(id);
    if (!slot || slot->nested) return false;
    // Releasing a record in the middle of its play would pull it from under the calls still using
    // it, so the wish is stored for Drive. A request to complete replaces a plain kill, but not
    // the other way round.
    if (slot->busy) {
        const PendingKill asked = complete ? PendingKill::Complete : PendingKill::Kill;
        if (slot->pendingKill == PendingKill::None || asked == PendingKill::Complete) slot->pendingKill = asked;
        return true;
    }
    if (complete) {
        // The finish flag is needed for endless tweens: GoTo never reports that they got to their
        // end, yet they must be released and their callback called.
        Drive(id.index, EndPosition(*slot), true);
    } else {
        Release(id.index);
    }
    return true;
}

int TweenSystem::Kill(ObjectId target, bool complete) {
    int killed = 0;
    // Completing a tween runs its callback, which may append to playing_. Fixing the count leaves
    // those new tweens alone, and walking by index survives a reallocation of the list.
    const std::size_t count = playing_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TweenId id = playing_[i];
        const TweenSlot* slot = Find(id);
        if (slot && slot->hasTarget && slot->target == target && Kill(id, complete)) ++killed;
    }
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    const std::size_t count = playing_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Kill(playing_[i], complete)) ++killed;
    }
    return killed;
}

// ----- sequences -----

bool TweenSystem::AddPart(TweenId sequenceId, TweenId partId, float start) {
    TweenSlot* sequence = Find(sequenceId);
    TweenSlot* part = Find(partId);
    if (!sequence || !part || sequence == part || sequence->kind != TweenKind::Sequence) return false;
    // Both must be unplayed. A sequence that is already a part takes no more parts, since the
    // enclosing one has counted its span; this also rules out rings of sequences, on which the
    // recursive play and release would never end.
    if (sequence->position >= 0 || sequence->nested || part->nested || part->position >= 0) return false;
    if (!(start >= 0) || !std::isfinite(start)) start = 0;
    part->nested = true;
    // An endless part would make the sequence infinitely long and leave nothing after it
    // reachable, so it plays one loop.
    if (part->loops < 0) part->loops = 1;
    sequence->parts.push_back({partId.index, start});
    sequence->lastPartStart = start;
    // The part's delay and loops count towards the length. A part starting at 3 with delay 0.5,
    // duration 1 and 2 loops has a span of 2.5 and stretches the sequence to at least 5.5.
    sequence->duration = std::max(sequence->duration, start + Span(*part));
    return true;
}

// ----- playing -----

void TweenSystem::OnAfterRoutines() {
    const std::int64_t frame = clock_.FrameCount();
    const float scaled = clock_.DeltaTime();
    const float unscaled = clock_.UnscaledDeltaTime();
    // Tweens made by callbacks during the walk are appended and first advance in the next frame.
    const std::size_t count = playing_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TweenId id = playing_[i];
        const TweenSlot* slot = Find(id);
        if (!slot || slot->nested) continue;
        // A zero step in the frame of creation plays the tween to position 0, which writes its
        // start or, with no length and no delay, completes it.
        const float deltaTime = slot->createdFrame == frame ? 0.0f : slot->unscaled ? unscaled : scaled;
        Step(id.index, deltaTime);
    }
    // Swept only after the walk, so the indices above stay valid while callbacks run. Tweens that
    // became parts leave the list here, and the rest keep their order.
    std::erase_if(playing_, [this](TweenId id) {
        const TweenSlot* slot = Find(id);
        return !slot || slot->nested;
    });
}

void TweenSystem::Step(std::uint32_t index, float deltaTime) {
    TweenSlot& slot = slots_[index];
    // Checked before playing, so a tween whose target is gone is dropped without a write or a
    // completion callback.
    if (slot.hasTarget && !Object::Lookup(slot.target)) {
        Release(index);
        return;
    }
    // A position below 0 means the tween hasn't been played yet; it gets its first play even when
    // no time passed.
    if (slot.position >= 0 && !(deltaTime > 0)) return;  // no time passed (a paused game)
    Drive(index, std::max(slot.position, 0.0f) + deltaTime, false);
}

// The busy flag makes Kill defer to this method, so the record stays in use through every
// callback. When completion was asked for on the way and the end wasn't reached, a second play
// goes there.
void TweenSystem::Drive(std::uint32_t index, float position, bool finish) {
    TweenSlot& slot = slots_[index];
    slot.busy = true;
    bool done = GoTo(index, position, index);
    slot.busy = false;
    if (slot.pendingKill == PendingKill::Complete) {
        slot.pendingKill = PendingKill::None;
        if (!done) {
            slot.busy = true;
            GoTo(index, EndPosition(slot), index);
            slot.busy = false;
            // A repeated request to complete is already met by this second play. A plain kill made
            // during it remains and is handled below.
            if (slot.pendingKill == PendingKill::Complete) slot.pendingKill = PendingKill::None;
        }
        finish = true;
    }
    // A kill wins over reaching the end in the same play: the record is released and onComplete
    // isn't called.
    if (slot.pendingKill == PendingKill::Kill) {
        Release(index);
        return;
    }
    if (done || finish) Finish(index);
}

// The callback is moved out and the record released before the call. Inside the callback the
// tween's handle no longer matches, and a tween made there may reuse the record.
void TweenSystem::Finish(std::uint32_t index) {
    std::function<void()> callback = std::move(slots_[index].onComplete);
    Release(index);
    if (callback) callback();
}

void TweenSystem::CallCompletion(std::uint32_t index) {
    TweenSlot& slot = slots_[index];
    if (!slot.onComplete) return;
    const std::uint32_t serial = slot.serial;
    // Moved out while it runs, so that the callback may replace it safely.
    std::function<void()> callback = std::move(slot.onComplete);
    slot.onComplete = nullptr;
    callback();
    // The callback is put back because a looping sequence completes its parts again in each
    // forward pass. It is not put back if the callback set a new one, or if the record now belongs
    // to another tween.
    if (slot.serial == serial && !slot.onComplete) slot.onComplete = std::move(callback);
}

// Only a plain kill stops the play midway. A request to complete lets it go on, and Drive then
// takes it to the end.
bool TweenSystem::RootKilled(std::uint32_t root) const { return slots_[root].pendingKill == PendingKill::Kill; }

bool TweenSystem::GoTo(std::uint32_t index, float position, std::uint32_t root) {
    TweenSlot& slot = slots_[index];
    if (slot.kind == TweenKind::Sequence) return GoToSequence(index, position, root);
    return GoToTweener(slot, position);
}

bool TweenSystem::GoToTweener(TweenSlot& slot, float position) {
    const float before = slot.position;
    slot.position = position;
    const float time = position - slot.delay;
    if (time < 0) {
        // Sent back before its start (by a sequence that loops or plays backwards).
        if (slot.started) Write(slot, 0);
        return false;
    }
    // The start value is read when the delay is over, not when the tween is made, so the tween
    // starts from wherever its target is by then. It is read once: later loops and passes reuse
    // it.
    if (!slot.started) {
        Capture(slot);
        slot.started = true;
    }
    float progress = 1;  // a tween of no length is at its end at once
    if (slot.duration > 0) {
        const float clamped = slot.loops < 0 ? time : std::min(time, slot.duration * float(slot.loops));
        const LoopPlace place = LoopAt(clamped, slot.duration, slot.loops);
        progress = place.within / slot.duration;
        // With duration 2, time 3.5 of a yoyo lies 1.5 into loop 1, so 0.75 becomes 0.25. After
        // two full loops the progress is 0, back at the start value.
        if (!PlaysForwards(slot.loopType, place.index)) progress = 1 - progress;
        if (slot.loops < 0) slot.position = slot.delay + Rewound(time, slot.duration, slot.loopType);
    }
    Write(slot, progress);
    const float span = Span(slot);
    // True only for the play that crosses the end, so completion is reported once. A tween with no
    // length or delay has span 0 and still crosses it, since an unplayed tween comes from -1.
    return before < span && position >= span;
}

TweenSystem::Leg TweenSystem::LegAt(const TweenSlot& sequence, float time) const {
    if (sequence.duration <= 0) return {0, 0};
    const LoopPlace place = LoopAt(time, sequence.duration, sequence.loops);
    const bool forwards = PlaysForwards(sequence.loopType, place.index);
    // Backward loops are mirrored here, so the result can be used directly as a place among the
    // parts: a yoyo of length 4 at time 5 is 1 into loop 1, which is 3 on the timeline.
    return {place.index, forwards ? place.within : sequence.duration - place.within};
}

bool TweenSystem::GoToSequence(std::uint32_t index, float position, std::uint32_t root) {
    TweenSlot& sequence = slots_[index];
    const float beforePosition = sequence.position;
    const bool fresh = beforePosition < 0;
    sequence.position = position;
    if (position < sequence.delay && !sequence.started) return false;
    // Clears the parts' positions from an earlier pass, so that each counts as not yet reached.
    if (fresh) ForgetParts(index);
    sequence.started = true;

    const float length = sequence.duration;
    // A sequence of no length (only callbacks at its start) plays once whatever its loops say.
    const bool endless = sequence.loops < 0 && length > 0;
    const float total = endless ? kEndless : length * float(length > 0 ? std::max(sequence.loops, 1) : 1);
    const float time = Clamp(position - sequence.delay, 0.0f, total);
    const float before = fresh ? 0.0f : Clamp(beforePosition - sequence.delay, 0.0f, total);
    const Leg from = LegAt(sequence, before);
    const Leg to = LegAt(sequence, time);

    if (time < before) {
        // Played backwards by an enclosing yoyo: the parts land where the time puts them, without replaying
        // the loops in between.
        if (!PlayParts(index, from.timeline, to.timeline, false, root)) return false;
    } else {
        bool first = fresh;
        float timeline = from.timeline;
        // Walks through each loop boundary one by one, so a long frame skips no part. With length
        // 2 and restarting loops, going from 1.5 to 4.5 plays 1.5 to 2, back to 0, 0 to 2, back to
        // 0, and finally 0 to 0.5.
        for (std::int64_t leg = from.index; leg < to.index; ++leg) {
            const bool forwards = PlaysForwards(sequence.loopType, leg);
            if (!PlayParts(index, timeline, forwards ? length : 0.0f, first, root)) return false;
            // Before a restart the parts are played back to 0, which puts reached parts at their
            // start values without calling their completions. A yoyo needs no such jump, because
            // its next loop begins where this one ended.
            if (sequence.loopType == LoopType::Restart && !PlayParts(index, length, 0, false, root)) return false;
            const bool nextForwards = PlaysForwards(sequence.loopType, leg + 1);
            timeline = nextForwards ? 0.0f : length;
            // A new forward pass: every part plays (and calls back) again.
            first = nextForwards;
            if (nextForwards) ForgetParts(index);
        }
        if (!PlayParts(index, timeline, to.timeline, first, root)) return false;
    }
    // Only whole periods are taken off, so the place on the timeline and the direction stay the
    // same for the next step.
    if (endless) sequence.position = sequence.delay + Rewound(time, length, sequence.loopType);
    const float span = Span(sequence);
    return beforePosition < span && position >= span;
}

bool TweenSystem::PlayParts(std::uint32_t sequenceIndex, float from, float to, bool fresh, std::uint32_t root) {
    // Equal times count as a forward step only at the start of a pass; this is what plays parts
    // and callbacks placed exactly at 0.
    const bool forwards = to > from || (to == from && fresh);
    if (!forwards && to == from) return true;
    // Parts cannot be added once a sequence plays, so the list stays as it is through the callbacks.
    const std::vector<SequencePart>& parts = slots_[sequenceIndex].parts;
    const std::size_t count = parts.size();
    for (std::size_t step = 0; step < count; ++step) {
        // Going backwards, the parts are visited in reverse order of adding. When several write
        // the same property, the one added first then writes last and leaves its own start value.
        const SequencePart part = parts[forwards ? step : count - 1 - step];
        TweenSlot& slot = slots_[part.index];
        const float relative = to - part.start;
        if (relative < 0 && slot.position < 0) continue;  // not reached in this pass
        // A part that was passed is held at its end: with start 1 and span 2, a step to 5 gives 4,
        // clamped to 2. The next step finds the same position and skips it, leaving the property
        // to later parts.
        const float local = Clamp(relative, 0.0f, Span(slot));
        if (local == slot.position) continue;
        const bool completed = GoTo(part.index, local, root);
        // Completions are called on the way forwards only. The kill test follows at once, since
        // this callback or a setter may have killed the stand-alone tween at the root.
        if (completed && forwards) CallCompletion(part.index);
        if (RootKilled(root)) return false;
    }
    return true;
}

// Resets only the positions, so start values captured in the first pass stay in use. A nested
// sequence then counts as fresh when next played and resets its own parts in turn.
void TweenSystem::ForgetParts(std::uint32_t sequenceIndex) {
    for (const SequencePart& part : slots_[sequenceIndex].parts) slots_[part.index].position = -1;
}

// ----- values -----

void TweenSystem::Capture(TweenSlot& slot) {
    if (slot.fixedStart) return;
    // Only a tween of a transform has a transform as its target; a value tween's target may be any object.
    Transform* transform = WritesTransform(slot.kind) ? TargetTransform(slot) : nullptr;
    switch (slot.kind) {
        case TweenKind::Position:
            if (transform) Store(slot.from, transform->Position());
            break;
        case TweenKind::PositionY:
            if (transform) slot.from[0] = transform->Position().y;
            break;
        case TweenKind::LocalPosition:
            if (transform) Store(slot.from, transform->LocalPosition());
            break;
        case TweenKind::Rotation:
            if (transform) Store(slot.from, transform->Rotation());
            break;
        case TweenKind::LocalRotation:
            if (transform) Store(slot.from, transform->LocalRotation());
            break;
        case TweenKind::LookAt:
            if (transform) {
                // Until now `to` held the point to look at; here it is overwritten with the final
                // rotation, so the direction has to be computed first. The end is therefore fixed
                // at the start, and moving the transform during the tween doesn't turn it towards
                // the point anew.
                const Quaternion current = transform->Rotation();
                const Vector3 direction = ToVector3(slot.to) - transform->Position();
                Store(slot.from, current);
                // Looking at its own position keeps the rotation it has.
                Store(slot.to, direction.LengthSquared() > kEpsilon * kEpsilon ? Quaternion::LookRotation(direction) : current);
            }
            break;
        case TweenKind::Scale:
            if (transform) Store(slot.from, transform->LocalScale());
            break;
        case TweenKind::ScaleX:
            if (transform) slot.from[0] = transform->LocalScale().x;
            break;
        case TweenKind::Float:
            // With no getter, `from` keeps the value it already has.
            if (const auto* access = std::get_if<FloatAccess>(&slot.access); access && access->get) slot.from[0] = access->get();
            break;
        case TweenKind::Vector2:
            if (const auto* access = std::get_if<Vector2Access>(&slot.access); access && access->get) {
                Store(slot.from, access->get());
            }
            break;
        case TweenKind::Vector3:
            if (const auto* access = std::get_if<Vector3Access>(&slot.access); access && access->get) {
                Store(slot.from, access->get());
            }
            break;
        // An int keeps both its ends in IntAccess, and the other two have no value to read.
        case TweenKind::Int:
        case TweenKind::Interval:
        case TweenKind::Sequence:
            break;
    }
}

void TweenSystem::Write(TweenSlot& slot, float progress) {
    if (slot.kind == TweenKind::Interval || slot.kind == TweenKind::Sequence) return;
    // A curve takes the place of the ease when one is set.
    const float e = slot.curve ? slot.curve->Evaluate(progress) : ApplyEase(slot.ease, progress);
    if (WritesTransform(slot.kind)) {
        // The target of a part can be gone while its sequence plays on; the write is then skipped.
        if (Transform* transform = TargetTransform(slot)) WriteTransform(*transform, slot, e);
        return;
    }
    switch (slot.kind) {
        case TweenKind::Float:
            if (const auto* access = std::get_if<FloatAccess>(&slot.access)) access->set(Blend(slot, 0, e));
            break;
        case TweenKind::Int:
            if (const auto* access = std::get_if<IntAccess>(&slot.access)) {
                // Blended as double, which holds each 32-bit integer exactly, and cut towards
                // zero: from 0 to 10 at 0.55 gives 5, and from 0 to -10 gives -5.
                access->set(int(std::trunc(std::lerp(double(access->start), double(access->end), double(e)))));
            }
            break;
        case TweenKind::Vector2:
            if (const auto* access = std::get_if<Vector2Access>(&slot.access)) access->set({Blend(slot, 0, e), Blend(slot, 1, e)});
            break;
        case TweenKind::Vector3:
            if (const auto* access = std::get_if<Vector3Access>(&slot.access)) access->set(Blend3(slot, e));
            break;
        default: break;
    }
}

}  // namespace eng
