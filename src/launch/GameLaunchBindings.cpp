/*
 * Describes the launch component and its update driver to the script side. Nothing is bound when
 * AddGameLaunchScriptBindings runs: it stores a callback, which fills the registry it is handed
 * later. Scripts get from a GameLaunch to its AssetbundleUpdater through the "updater" property.
 */
#include "src/launch/GameLaunchBindings.h"

#include "src/launch/GameLaunch.h"
#include "engine/script/ScriptBindings.h"
#include "src/base/BaseBindings.h"
#include "engine/script/ClassBuilder.h"
#include "src/update/flow/AssetbundleUpdater.h"

namespace thimbra {

namespace {

// "updater" reads the reference anew at each access, so a script sees null until the launch screen
// is placed.
void BindGameLaunch(eng::bind::BindingRegistry& registry) {
    eng::bind::ClassBuilder<GameLaunch>(registry, "GameLaunch")
        .Base<eng::Component>()
        .Property("updater", [](const GameLaunch& launch) { return launch.updater(); })
        .Constant("launchPrefabPath", std::string(GameLaunch::launchPrefabPath))
        .Constant("noticeTipPrefabPath", std::string(GameLaunch::noticeTipPrefabPath));
}

// The version lambdas have deduced return types, which never are references, so scripts receive
// values. KBSizeToString is wrapped to give it a plain one-integer signature.
void BindUpdater(eng::bind::BindingRegistry& registry) {
    eng::bind::ClassBuilder<AssetbundleUpdater>(registry, "AssetbundleUpdater")
        .Base<eng::Component>()
        .Method("StartCheckUpdate", &AssetbundleUpdater::StartCheckUpdate)
        .Method("DownloadGame", &AssetbundleUpdater::DownloadGame)
        .Property("clientAppVersion", [](const AssetbundleUpdater& u) { return u.clientAppVersion(); })
        .Property("clientResVersion", [](const AssetbundleUpdater& u) { return u.clientResVersion(); })
        .Property("serverResVersion", [](const AssetbundleUpdater& u) { return u.serverResVersion(); })
        .Property("isDownloading", &AssetbundleUpdater::isDownloading)
        .Property("hasError", &AssetbundleUpdater::hasError)
        .Property("DownloadProgress", &AssetbundleUpdater::DownloadProgress)
        .StaticFunction("KBSizeToString", [](int kbSize) { return AssetbundleUpdater::KBSizeToString(kbSize); })
        .Constant("UPDATE_FAIL_KEY", std::string(AssetbundleUpdater::UPDATE_FAIL_KEY))
        .Constant("MAX_DOWNLOAD_NUM", AssetbundleUpdater::MAX_DOWNLOAD_NUM);
}

}  // namespace

void AddGameLaunchScriptBindings() {
    // The base bindings are added first, so this call also works without the full game set-up.
    AddBaseScriptBindings();
    eng::bind::ScriptBindings::Add("game_launch", [](eng::bind::BindingRegistry& registry) {
        BindGameLaunch(registry);
        BindUpdater(registry);
    });
}

}  // namespace thimbra
