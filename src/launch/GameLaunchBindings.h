#pragma once

namespace thimbra {

// Makes GameLaunch and AssetbundleUpdater reachable from every script environment created afterwards.
void AddGameLaunchScriptBindings();

}  // namespace thimbra
