#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"

namespace thimbra {

// Configures and starts the crash-report agent once, at the start of the launch scene, then removes
// itself; the agent keeps running. The extra data that accompanies every report comes from BuildExtraData.
class BuglySDK : public eng::Component {
public:
    // The template type name ("BuglySDK"); RegisterBuglySDK makes it known to templates.
    static void RegisterBuglySDK();

    // The application's id at the crash service: 10 lower-case hexadecimal characters, a build setting
    // (THIMBRA_BUGLY_APP_ID; the environment variable of that name overrides it).
    static std::string BuglyAppID();
    static bool IsValidAppId(const std::string& appId);
    // The key of the engine-version entry of the extra data.
    static constexpr const char* kEngineVersionKey = "engineVersion";

    // Starts the agent (unless the id is malformed, which is logged) and destroys this component.
    void OnCreate() override;

    // The extra data of one report: screen size, device and graphics details, memory, engine version.
    static std::map<std::string, std::string> BuildExtraData();

    // Raises a null-reference failure at once, to try the agent's path for uncaught errors.
    [[noreturn]] static void Test();
};

}  // namespace thimbra
