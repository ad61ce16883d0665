/*
 * Throttles trigger contacts into player reports and sizes the trap's area. Entering and staying
 * share OnTriggerStay, so both obey one interval, and each method lets its patch slot replace the
 * native body.
 */
#include "src/battle/room/TrapScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/PawnType.h"
#include "src/battle/pawns/PawnScript.h"
#include "src/battle/pawns/PawnTool.h"

namespace thimbra {
namespace {

using eng::bind::PatchSlot;
PatchSlot kPatchInit{"TrapScript", "Init"};
PatchSlot kPatchResizeSphere{"TrapScript", "ResizeSphere"};
PatchSlot kPatchResizeCube{"TrapScript", "ResizeCube"};
PatchSlot kPatchOnTriggerStay{"TrapScript", "OnTriggerStay"};

}  // namespace

void TrapScript::Init(float interval) {
    if (kPatchInit.Run(this, interval)) return;
    lastReportTime_ = 0;
    interval_ = interval;
}

void TrapScript::ResizeSphere(float radius) {
    if (kPatchResizeSphere.Run(this, radius)) return;
    GetTransform().SetLocalScale({radius, radius, radius});
}

void TrapScript::ResizeCube(float x, float z) {
    if (kPatchResizeCube.Run(this, x, z)) return;
    auto* box = GetComponent<eng::BoxCollider>();
    if (!box) return;
    // The depth is never less than the width. x = 2, z = 6 spans z -1 to 5; x = 4, z = 1 is raised
    // to z = 4 and spans -2 to 2.
    z = std::max(z, x);
    box->SetSize({x, 2, z});
    box->SetCenter({0, 1, (z - x) * 0.5f});
}

void TrapScript::OnTriggerStay(eng::Collider& other) {
    if (kPatchOnTriggerStay.Run(this, &other)) return;
    const float now = eng::Engine::Get().GetClock().Time();
    // Tested before the pawn lookup to spare that work while waiting. Contacts by others leave the
    // time unchanged, so they never use up the player's interval.
    if (now - lastReportTime_ < interval_) return;
    const PawnScript* pawn = PawnTool::GetPawnScriptFromHitNode(&other.GetTransform());
    if (!pawn || !PawnType::IsPlayer(pawn->PawnType)) return;
    onCollideMaster.Invoke();
    lastReportTime_ = now;
}

}  // namespace thimbra
