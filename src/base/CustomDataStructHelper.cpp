/*
 * Passes every scene load on to ContainerPools, whichever scene was loaded.
 */
#include "src/base/CustomDataStructHelper.h"

#include "src/base/ContainerPools.h"

namespace thimbra {

void CustomDataStructHelper::OnSceneLoaded(eng::Scene&) { ContainerPools::Clear(); }

}  // namespace thimbra
