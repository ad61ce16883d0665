#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The resource system offered to the scripts: bundle locations and names (AssetBundleUtility), the manifest
// and the asset-path map, the pooled requests and loaders, AssetBundleManager, and Assets.Instantiate of loaded templates. Bundles and assets cross
// as handles that share ownership, so a script never holds a bundle that was freed under it.
void BindResources(eng::bind::BindingRegistry& registry);
// Adds the engine surface, the launch helpers and BindResources to every Lua environment made from now on.
void AddResourceScriptBindings();

}  // namespace thimbra
