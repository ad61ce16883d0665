/*
 * Lets a script replacement take over YieldAndCallback; an empty result makes the template in the
 * header start its own routine.
 */
#include "src/net/CoroutineRunner.h"

#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchYieldAndCallback("CoroutineRunner", "YieldAndCallback");

}  // namespace

std::optional<eng::RoutineId> CoroutineRunner::PatchedYieldAndCallback() {
    return kPatchYieldAndCallback.Run<eng::RoutineId>(static_cast<eng::Component*>(this));
}

}  // namespace thimbra
