#include "src/net/CoroutineRunner.h"

#include "src/scripting/bind/PatchSlot.h"

namespace thimbra {

namespace {

const bind::PatchSlot kPatchYieldAndCallback("CoroutineRunner", "YieldAndCallback");

}  // namespace

std::optional<eng::RoutineId> CoroutineRunner::PatchedYieldAndCallback() {
    return kPatchYieldAndCallback.Run<eng::RoutineId>(static_cast<eng::Component*>(this));
}

}  // namespace thimbra
