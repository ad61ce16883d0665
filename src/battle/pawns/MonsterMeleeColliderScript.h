#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace thimbra {

class MonsterScript;

// On a monster's melee trigger: while the master stays inside it, reports the contact through the
// monster's onCollideMaster at most once per MonsterMeleeAttackInterval (the point and normal found by a
// level ray towards the master, or the master's position and up). Other pawns inside (the pet) are ignored.
// Runs in the physics step.
class MonsterMeleeColliderScript : public eng::Component {
public:
    void Init(MonsterScript* monster);

    MonsterScript* Monster() const { return monster_.Get(); }
    float LastReportTime() const { return lastReport_; }

    void OnTriggerStay(eng::Collider& other) override;

private:
    eng::Ref<MonsterScript> monster_;
    float lastReport_ = 0;
};

}  // namespace thimbra
