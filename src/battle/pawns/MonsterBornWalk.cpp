/*
 * Walks a monster in on a straight line at constant speed, until its time is up or GuardedMove
 * returns false.
 */
#include "src/battle/pawns/MonsterBornWalk.h"

#include "engine/core/Transform.h"
#include "src/battle/pawns/MonsterAnim.h"
#include "src/battle/pawns/MonsterScript.h"

namespace thimbra {

MonsterBornWalk::MonsterBornWalk(MonsterScript& monster, const eng::Vector3& from, const eng::Vector3& to, float time)
    : monster_(monster), time_(time) {
    const eng::Vector3 way{to.x - from.x, 0, to.z - from.z};
    direction_ = way.Normalized();
    // Covering 3 units in 1.5 s gives a speed of 2; height is left out. The check avoids dividing
    // by a time of 0.
    if (time > 0) speed_ = way.Length() / time;
    eng::Transform& transform = monster.GetTransform();
    transform.SetPosition(from);
    transform.LookAt(to);
    if (MonsterAnim* anim = monster.Anim()) anim->Walk(true);
}

bool MonsterBornWalk::Update(float deltaTime) {
    elapsed_ += deltaTime;
    if (elapsed_ > time_) return true;
    return !monster_.GuardedMove(direction_ * (speed_ * deltaTime), monster_.BlockMask());
}

}  // namespace thimbra
