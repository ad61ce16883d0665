/*
 * Empties the shared container pools at each scene load notification.
 */
#include "src/launch/CustomDataStructHelper.h"

#include "src/launch/ContainerPools.h"

namespace thimbra {

void CustomDataStructHelper::OnSceneLoaded(eng::Scene&) { ContainerPools::Clear(); }

}  // namespace thimbra
