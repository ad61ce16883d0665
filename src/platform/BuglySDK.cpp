/*
 * Starts the crash agent from a component whose whole work is done in OnCreate. The app id is read
 * and checked, the agent is configured and started with it, and the component then destroys
 * itself, also when the id was refused. BuildExtraData is static, so the agent can call it after
 * the component is gone; it gathers the screen, system and memory details afresh at each call.
 */
#include "src/platform/BuglySDK.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EnvironmentSetting.h"
#include "engine/core/Log.h"
#include "engine/crash/CrashAgent.h"
#include "src/base/Config.h"
#include "src/base/Logger.h"

#ifndef THIMBRA_BUGLY_APP_ID
#define THIMBRA_BUGLY_APP_ID ""
#endif
#ifndef THIMBRA_ENGINE_VERSION
#define THIMBRA_ENGINE_VERSION ""
#endif

namespace thimbra {

namespace {

struct utsname SystemName() {
    // Zeroed first, so the fields read as empty strings if uname fails.
    struct utsname name {};
    uname(&name);
    return name;
}

// A file that can't be opened gives an empty string, because getline then leaves `line` as it was.
std::string FirstLineOf(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

long long SystemMemoryMegabytes() {
    // sysconf gives -1 for a value it can't tell, which ends as 0 here. The cast comes before the
    // multiplication, so the product is computed in long long: 2000000 pages of 4096 bytes give
    // 7812 after the division rounds down.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? static_cast<long long>(pages) * pageSize / (1024 * 1024) : 0;
}

}  // namespace

void BuglySDK::RegisterBuglySDK() { eng::ComponentRegistry::Instance().Register<BuglySDK>("BuglySDK"); }

std::string BuglySDK::BuglyAppID() {
    return eng::EnvironmentSetting("THIMBRA_BUGLY_APP_ID", THIMBRA_BUGLY_APP_ID);
}

bool BuglySDK::IsValidAppId(const std::string& appId) {
    // Both the length and the letter case count: "0123abcdef" passes, "0123ABCDEF" and "0123abcde"
    // do not.
    return appId.size() == 10 &&
           std::all_of(appId.begin(), appId.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void BuglySDK::OnCreate() {
    const std::string appId = BuglyAppID();
    if (IsValidAppId(appId)) {
        eng::CrashAgent& agent = eng::CrashAgent::Instance();
        agent.SetDebugMode(Config::Debug());
        agent.ApplyDefaultConfig({}, {}, {}, 0);
        agent.SetAutoReportLevel(eng::CrashSeverity::Error);
        agent.SetQuitOnUncaughtException(false);
        agent.SetLogCallback(nullptr);
        agent.Start(appId);
        agent.EnableUncaughtExceptionHandler(true);
        agent.SetExtraDataHandler(&BuglySDK::BuildExtraData);
        if (Config::Debug()) Logger::Log("crash reports started for {0}", appId);
    } else {
        Logger::LogError("BuglySDK: the crash-service app id must be 10 lower-case hexadecimal characters, got '{0}'",
                         appId);
    }
    eng::Destroy(*this);
}

std::map<std::string, std::string> BuglySDK::BuildExtraData() {
    eng::Log::Info("extra handler");
    const eng::Screen& screen = eng::Engine::Get().GetScreen();
    // A local copy, which must outlive the reads of its char arrays below; the map then holds its
    // own strings.
    const struct utsname system = SystemName();
    std::map<std::string, std::string> extra = {
        {"ScreenSolution", std::to_string(screen.Width()) + "x" + std::to_string(screen.Height())},
        {"deviceModel", system.machine},
        {"deviceName", system.nodename},
        {"deviceType", "Desktop"},
        {"deviceUId", FirstLineOf("/etc/machine-id")},
        // Headless: the engine draws no pixels, so there is no graphics device to describe.
        {"gDId", "0"},
        {"gDName", "none"},
        {"gDVdr", "none"},
        {"gDVer", "none"},
        {"gDVdrID", "0"},
        {"graphicsMemorySize", "0"},
        {"systemMemorySize", std::to_string(SystemMemoryMegabytes())},
        {kEngineVersionKey, THIMBRA_ENGINE_VERSION},
    };
    Logger::Log("Package extra data");
    return extra;
}

void BuglySDK::Test() { throw std::logic_error("NullReferenceException: BuglySDK.Test"); }

}  // namespace thimbra
