#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class SceneObject;
class TemplateAsset;
}  // namespace eng

namespace thimbra {

class AssetbundleUpdater;

// The one component of the launch scene and the entry of the whole game core. Its start routine brings the
// services up in a fixed order: platform bridges, the application-version record, the channel, the resource
// system, the script bundle and the Lua environment, the launch screen with its update driver, the notice
// dialog, analytics and rewarded video, and finally the update check, which starts the game scripts. The launch scene must hold
// "UIRoot/LuanchLayer" (with a canvas scaler) for the screen and the dialog. Main thread only.
class GameLaunch : public eng::Component {
public:
    static constexpr const char* kLaunchLayerPath = "UIRoot/LuanchLayer";
    static constexpr const char* launchPrefabPath = "ui/prefabs/view/ui_launch.prefab";
    static constexpr const char* noticeTipPrefabPath = "ui/prefabs/common/ui_notice_tip.prefab";
    static constexpr int kTargetFrameRate = 60;

    // Makes "GameLaunch" available to scene templates.
    static void Register();

    AssetbundleUpdater* updater() const { return updater_.Get(); }

    void OnStart() override;

private:
    eng::Routine Launch();
    eng::Routine RecordAppVersion();
    eng::Routine InitChannel();
    eng::Routine LoadScriptHost();
    eng::Routine PlaceLaunchScreen();
    eng::Routine PlaceNoticeTip();
    // Loads a template by package path into `loaded`; null (with the error logged) when it does not load.
    eng::Routine LoadTemplate(const char* path, const char* errorText, std::shared_ptr<eng::TemplateAsset>& loaded);
    eng::SceneObject* PlaceInstance(const eng::TemplateAsset& layout);

    // Kept so that the templates outlive a reload of the resource system.
    std::shared_ptr<eng::TemplateAsset> launchPrefab_;
    std::shared_ptr<eng::TemplateAsset> noticeTipPrefab_;
    eng::Ref<AssetbundleUpdater> updater_;
};

}  // namespace thimbra
