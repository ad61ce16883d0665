/*
 * Throws a monster in along an arc: the constructor works out the flight and places the monster at
 * the start, and each Update moves it until it returns true on landing.
 */
#include "src/battle/pawns/MonsterBornThrow.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "src/battle/BattleData.h"
#include "src/battle/pawns/MonsterAnim.h"
#include "src/battle/pawns/MonsterScript.h"

namespace thimbra {
namespace {
constexpr float kGravity = BattleData::MonsterBornGravity;
constexpr float kSpeed = BattleData::MonsterBornThrowSpeed;
}  // namespace

MonsterBornThrow::MonsterBornThrow(MonsterScript& monster, const eng::Vector3& from, const eng::Vector3& to)
    : monster_(monster), from_(from), to_(to) {
    const eng::Vector3 d = to - from;
    const float across = std::sqrt(d.x * d.x + d.z * d.z);
    flightTime_ = across / kSpeed;
    // Solves the arc for the upward speed that reaches the target height at time T. With gravity
    // 10, T = 1 and a target 2 higher, it is 5 + 2 = 7.
    if (flightTime_ > 0) verticalSpeed_ = (kGravity * flightTime_ * flightTime_ / 2 + d.y) / flightTime_;
    direction_ = eng::Vector3{d.x, 0, d.z}.Normalized();
    monster.GetTransform().SetPosition(from);
    if (MonsterAnim* anim = monster.Anim()) anim->Born(flightTime_);
}

bool MonsterBornThrow::Update(float deltaTime) {
    elapsed_ += deltaTime;
    const float t = elapsed_;
    // Worked out from the total time rather than added up, so uneven frames do not bend the arc.
    eng::Vector3 point = from_ + direction_ * (kSpeed * t);
    point.y = from_.y + verticalSpeed_ * t - kGravity * t * t / 2;
    // Without a flight time there is no arc: the monster lands at once.
    const bool landed = flightTime_ <= 0 || point.y < 0;
    if (landed) point = to_;
    eng::Transform& transform = monster_.GetTransform();
    transform.Translate(point - transform.Position(), true);
    return landed;
}

}  // namespace thimbra
