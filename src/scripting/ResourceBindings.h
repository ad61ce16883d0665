#pragma once

#include "src/scripting/bind/BindingRegistry.h"

namespace thimbra {

// The resource system offered to the scripts: bundle locations and names (AssetBundleUtility), the manifest
// and the asset-path map, the pooled requests and loaders, and AssetBundleManager. Bundles and assets cross
// as handles that share ownership, so a script never holds a bundle that was freed under it.
void BindResources(bind::BindingRegistry& registry);

}  // namespace thimbra
