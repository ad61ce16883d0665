/*
 * Places and turns an effect, then hands its transform to a flight object that the frame step
 * advances. Starting another flight replaces the current one.
 */
#include "src/battle/room/FxScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "src/battle/room/FxStraightDirFly.h"
#include "src/battle/room/FxStraightTargetFly.h"
#include "src/battle/room/IFxFly.h"

namespace thimbra {

FxScript::FxScript() = default;
FxScript::~FxScript() = default;

void FxScript::MoveDir(const eng::Vector3& from, const eng::Vector3& dir, float speed) {
    eng::Transform& transform = GetTransform();
    transform.SetPosition(from);
    transform.LookAt(from + dir.Normalized());
    fly_ = std::make_unique<FxStraightDirFly>(transform, dir, speed);
}

void FxScript::MoveTargetPos(const eng::Vector3& from, const eng::Vector3& to, float speed) {
    // The end is an absolute clock time: 12 units at speed 4, started at 100, end at 103.
    const float endTime = eng::Engine::Get().GetClock().Time() + eng::Distance(to, from) / speed;
    eng::Transform& transform = GetTransform();
    transform.SetPosition(from);
    transform.LookAt(to);
    fly_ = std::make_unique<FxStraightTargetFly>(transform, to - from, speed, endTime);
}

void FxScript::Stop() { fly_.reset(); }

void FxScript::Dispose() {
    fly_.reset();
    eng::Destroy(*this);
}

void FxScript::Update() {
    if (!fly_) return;
    IFxFly* fly = fly_.get();
    // Here false means over, the reverse of the drop moves. The pointer check keeps a flight that
    // was started during the step.
    if (!fly->Update(eng::Engine::Get().GetClock().DeltaTime()) && fly_.get() == fly) fly_.reset();
}

}  // namespace thimbra
