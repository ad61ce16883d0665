#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng

namespace thimbra {

// An object that circles its holder at BattleData::GuardianRotateRadius, GuardianHeight above the holder's
// origin, a full turn every 2π / GuardianRadianSpeed seconds of physics time, and reports each target it
// sweeps through (a sphere of BulletRadius from its last place to its new one, on the target mask) once per
// contact: again only after a sweep that missed it. Guardians 1 … n of a holder spread evenly over the
// circle. Moved on the physics steps.
class GuardianScript : public eng::Component {
public:
    eng::Event<eng::SceneObject*, eng::Vector3, eng::Vector3> onHit;

    void Init(eng::Transform* holder);
    // Starts circling now at 2π / totalCount × (index − 1) and takes that place at once (no hit checks);
    // nothing when totalCount ≤ 0.
    void Rotate(int totalCount, int index);
    // Targets from now on are the colliders on layerMask (0: none, no hit checks).
    void StartFunc(int layerMask);
    void Dispose();

    bool IsRotating() const { return rotating_; }
    float StartAngle() const { return startAngle_; }
    // The angle of the guardian at physics time `time`, in radians.
    float AngleAt(float time) const;
    int TargetLayerMask() const { return layerMask_; }
    std::size_t ContactCount() const { return contacts_.size(); }

    void OnPhysicsStep() override;

private:
    void Orbit(bool checkHits);
    void CheckHits(const eng::Vector3& from, const eng::Vector3& to);

    eng::Ref<eng::Transform> holder_;
    bool rotating_ = false;
    float startTime_ = 0;
    float startAngle_ = 0;
    int layerMask_ = 0;
    std::vector<eng::Ref<eng::SceneObject>> contacts_;
};

}  // namespace thimbra
