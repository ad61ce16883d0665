/*
 * Carries an object around its holder on a circle and reports what it runs into. Rotate fixes the
 * starting angle and time, and Orbit works out each position from the physics time passed since,
 * so step errors do not add up. OnPhysicsStep also has the way since the last position swept. Init
 * comes before Rotate, since it sets the holder and switches the rotation off.
 */
#include "src/battle/npcs/GuardianScript.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsHit.h"
#include "src/battle/BattleData.h"
#include "src/battle/RaycastHitPool.h"
#include "src/battle/RaycastTool.h"

namespace thimbra {
namespace {

float PhysicsTime() { return eng::Engine::Get().GetClock().FixedTime(); }

}  // namespace

void GuardianScript::Init(eng::Transform* holder) {
    holder_ = holder;
    rotating_ = false;
    contacts_.clear();
}

void GuardianScript::Rotate(int totalCount, int index) {
    if (totalCount <= 0) return;
    rotating_ = true;
    startTime_ = PhysicsTime();
    // index counts from 1: of 4 guardians, index 1 starts at angle 0, index 2 at π/2 and index 3
    // at π.
    startAngle_ = 2 * std::numbers::pi_v<float> / float(totalCount) * float(index - 1);
    // Puts the guardian in its place at once, without hit checks, because the jump from wherever
    // it was is not part of the orbit.
    Orbit(false);
}

void GuardianScript::StartFunc(int layerMask) { layerMask_ = layerMask; }

void GuardianScript::Dispose() {
    rotating_ = false;
    holder_ = nullptr;
}

float GuardianScript::AngleAt(float time) const {
    return startAngle_ + (time - startTime_) * BattleData::GuardianRadianSpeed;
}

void GuardianScript::OnPhysicsStep() { Orbit(true); }

void GuardianScript::Orbit(bool checkHits) {
    const eng::Transform* holder = holder_.Get();
    if (!rotating_ || !holder) return;
    const float angle = AngleAt(PhysicsTime());
    const eng::Vector3 next = holder->Position() + eng::Vector3{std::cos(angle) * BattleData::GuardianRotateRadius,
                                                                BattleData::GuardianHeight,
                                                                std::sin(angle) * BattleData::GuardianRotateRadius};
    eng::Transform& transform = GetTransform();
    // Read before the move; afterwards the way to sweep would have no length.
    const eng::Vector3 previous = transform.Position();
    transform.SetPosition(next);
    if (checkHits && layerMask_ > 0) CheckHits(previous, next);
}

void GuardianScript::CheckHits(const eng::Vector3& from, const eng::Vector3& to) {
    std::shared_ptr<RaycastHitBuffer> buffer = RaycastHitPool::GetRaycastHitBuff();
    const eng::Vector3 way = to - from;
    const int count = RaycastTool::CheckSphereHitAll(from, way, BattleData::BulletRadius, way.Length(), *buffer, layerMask_);
    const std::span<const eng::PhysicsHit> hits(buffer->data(), std::size_t(count));
    // Forgets the contacts this sweep no longer touches, and those whose object is gone. An object
    // is thus reported when first touched, and again only after a sweep has missed it.
    std::erase_if(contacts_, [hits](const eng::Ref<eng::SceneObject>& known) {
        return std::none_of(hits.begin(), hits.end(),
                            [&known](const eng::PhysicsHit& hit) { return hit.Object() == known.Get() && known; });
    });
    for (const eng::PhysicsHit& hit : hits) {
        eng::SceneObject* object = hit.Object();
        if (!object) continue;
        const bool known = std::any_of(contacts_.begin(), contacts_.end(),
                                       [object](const eng::Ref<eng::SceneObject>& contact) { return contact.Get() == object; });
        if (known) continue;
        // Added before the event and within the loop, so a second hit on the same object in this
        // sweep is skipped.
        contacts_.emplace_back(object);
        onHit.Invoke(object, hit.point, hit.normal);
    }
    // Comes after the loop, because hits is a view into the buffer.
    RaycastHitPool::RecycleRaycastHit(std::move(buffer));
}

}  // namespace thimbra
