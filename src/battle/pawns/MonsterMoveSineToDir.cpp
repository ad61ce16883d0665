/*
 * Steers a monster along a sine wave whose points depend on the elapsed time alone. The
 * constructor fixes the start, the shape and the rotation from the x axis to the direction; Update
 * then turns to the current point and tries to move there.
 */
#include "src/battle/pawns/MonsterMoveSineToDir.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/pawns/MonsterScript.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchUpdate{"MonsterMoveSineToDir", "Update"};
eng::bind::PatchSlot kPatchStop{"MonsterMoveSineToDir", "Stop"};
eng::bind::PatchSlot kPatchCanBeRepulsed{"MonsterMoveSineToDir", "CanBeRepulsed"};

// The wavelength is a divisor in PointAt, so 0 must not get through.
float PositiveOrOne(float value) { return value > 0 ? value : 1; }
}  // namespace

MonsterMoveSineToDir::MonsterMoveSineToDir(MonsterScript& monster, const eng::Vector3& direction, float speed,
                                           float wavelength, float amplitude, int collideMask)
    : monster_(monster),
      direction_(direction.Normalized()),
      speed_(speed),
      collideMask_(collideMask),
      start_(monster.GetTransform().Position()),
      wavelength_(PositiveOrOne(wavelength)),
      amplitude_(PositiveOrOne(amplitude)),
      rotation_(eng::Quaternion::FromToRotation(eng::Vector3::Right(), direction_)) {}

eng::Vector3 MonsterMoveSineToDir::PointAt(float elapsed) const {
    const float along = speed_ * elapsed;
    // At speed 2, wavelength 4 and amplitude 1, after 0.5 s the way along is 1, a quarter wave,
    // and the sideways offset is sin(π / 2) × 1 = 1.
    return start_ + rotation_ * eng::Vector3{along, 0, std::sin(kTwoPi * along / wavelength_) * amplitude_};
}

MoveResult MonsterMoveSineToDir::Update(float deltaTime) {
    if (auto patched = kPatchUpdate.Run<MoveResult>(this, deltaTime)) return *patched;
    elapsed_ += deltaTime;
    const eng::Vector3 point = PointAt(elapsed_);
    eng::Transform& transform = monster_.GetTransform();
    transform.LookAt(point);
    // The time runs on while blocked, so the next motion starts from the real position and covers
    // the whole lag.
    return monster_.GuardedMove(point - transform.Position(), collideMask_) ? MoveResult::None : MoveResult::Blocked;
}

void MonsterMoveSineToDir::Stop() {
    if (kPatchStop.Run(this)) return;
}

bool MonsterMoveSineToDir::CanBeRepulsed() {
    if (auto patched = kPatchCanBeRepulsed.Run<bool>(this)) return *patched;
    return false;
}

}  // namespace thimbra
