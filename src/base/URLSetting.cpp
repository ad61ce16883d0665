/*
 * Builds the request addresses of the hot update from a start-up configuration and a set of static
 * address strings. START_UP_URL leads to the URL list; the base address found there goes to
 * UseResourceServer, which sets SERVER_RESOURCE_URL, and the version, manifest, size table and
 * bundle addresses are built on that. One of the two UseResourceServer calls therefore has to come
 * before those four are asked for. The address builders and both setters first run their patch
 * slot, and a patch that answers replaces the native body.
 */
#include "src/base/URLSetting.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/EnvironmentSetting.h"
#include "engine/script/PatchCall.h"

#ifndef THIMBRA_START_UP_BASE_URL
#define THIMBRA_START_UP_BASE_URL ""
#endif
#ifndef THIMBRA_START_UP_TEST_PATH
#define THIMBRA_START_UP_TEST_PATH "/thimbra/test"
#endif
#ifndef THIMBRA_START_UP_RELEASE_PATH
#define THIMBRA_START_UP_RELEASE_PATH "/thimbra/release"
#endif
#ifndef THIMBRA_REPORT_ERROR_URL
#define THIMBRA_REPORT_ERROR_URL ""
#endif

namespace thimbra {

namespace {

eng::bind::PatchSlot kPatchStartUpUrl{"URLSetting", "START_UP_URL"};
eng::bind::PatchSlot kPatchUrlListAddress{"URLSetting", "UrlListAddress"};
eng::bind::PatchSlot kPatchServerResVersionAddress{"URLSetting", "ServerResVersionAddress"};
eng::bind::PatchSlot kPatchServerManifestAddress{"URLSetting", "ServerManifestAddress"};
eng::bind::PatchSlot kPatchSizeTableAddress{"URLSetting", "SizeTableAddress"};
eng::bind::PatchSlot kPatchBundleAddress{"URLSetting", "BundleAddress"};
eng::bind::PatchSlot kPatchUpdateNoticeAddress{"URLSetting", "UpdateNoticeAddress"};
eng::bind::PatchSlot kPatchUseResourceServer{"URLSetting", "UseResourceServer"};
eng::bind::PatchSlot kPatchUseResourceServerFallback{"URLSetting", "UseResourceServerFallback"};

}  // namespace

namespace {

// An empty optional means that no configuration has been chosen or loaded yet. As a function-local
// static it is built on first call, so it does not depend on the order of static initialisation.
std::optional<UrlConfiguration>& ConfigurationSlot() {
    static std::optional<UrlConfiguration> configuration;
    return configuration;
}

}  // namespace

UrlConfiguration UrlConfiguration::FromBuildAndEnvironment() {
    UrlConfiguration configuration;
    configuration.startUpBaseUrl = eng::EnvironmentSetting("THIMBRA_START_UP_BASE_URL", THIMBRA_START_UP_BASE_URL);
    configuration.testPath = eng::EnvironmentSetting("THIMBRA_START_UP_TEST_PATH", THIMBRA_START_UP_TEST_PATH);
    configuration.releasePath = eng::EnvironmentSetting("THIMBRA_START_UP_RELEASE_PATH", THIMBRA_START_UP_RELEASE_PATH);
    configuration.reportErrorUrl = eng::EnvironmentSetting("THIMBRA_REPORT_ERROR_URL", THIMBRA_REPORT_ERROR_URL);
    return configuration;
}

// Loads on first use and keeps the result, so later changes of the environment are not seen until
// Reset. Loading here leaves REPORT_ERROR_URL alone; Configure is what copies it. The returned
// reference points into the slot: Configure changes what it shows and Reset ends its life.
const UrlConfiguration& URLSetting::Configuration() {
    std::optional<UrlConfiguration>& slot = ConfigurationSlot();
    if (!slot) slot = UrlConfiguration::FromBuildAndEnvironment();
    return *slot;
}

void URLSetting::Configure(UrlConfiguration configuration) {
    // Copied before the move below, which leaves the strings of `configuration` unspecified.
    REPORT_ERROR_URL = configuration.reportErrorUrl;
    ConfigurationSlot() = std::move(configuration);
}

void URLSetting::Reset() {
    for (std::string* address :
         {&SERVER_RESOURCE_URL, &APP_DOWNLOAD_URL, &LOGIN_URL, &REPORT_ERROR_URL, &SERVER_LIST_URL, &NOTICE_URL}) {
        address->clear();
    }
    ConfigurationSlot().reset();
}

std::string URLSetting::START_UP_URL() {
    if (auto patched = kPatchStartUpUrl.Run<std::string>()) return *patched;
    const UrlConfiguration& configuration = Configuration();
    // Read on every call, so a changed setting counts from the next address built. A missing
    // setting reads as 0, which selects the release path.
    const bool testMode = eng::Engine::Get().Settings().GetInt(TEST_MODE_KEY, 0) > 0;
    return configuration.startUpBaseUrl + (testMode ? configuration.testPath : configuration.releasePath);
}

std::string URLSetting::UrlListAddress(std::int64_t timeStamp) {
    if (auto patched = kPatchUrlListAddress.Run<std::string>(timeStamp)) return *patched;
    // With the default release path and time stamp 5 the address ends in
    // "/thimbra/release/AssetBundleServerUrl.txt?5".
    return START_UP_URL() + "/" + kUrlListFileName + "?" + std::to_string(timeStamp);
}

std::string URLSetting::ServerResVersionAddress() {
    if (auto patched = kPatchServerResVersionAddress.Run<std::string>()) return *patched;
    // Joined without a separator: the slash comes from the end of kServerFolderName, which both
    // UseResourceServer setters put last.
    return SERVER_RESOURCE_URL + "res_version.bytes";
}

std::string URLSetting::ServerManifestAddress(std::int64_t timeStamp) {
    if (auto patched = kPatchServerManifestAddress.Run<std::string>(timeStamp)) return *patched;
    // The manifest has the same name as its folder, so time stamp 5 gives an address ending in
    // "AssetBundles/AssetBundles?v5".
    return SERVER_RESOURCE_URL + "AssetBundles" + "?v" + std::to_string(timeStamp);
}

std::string URLSetting::SizeTableAddress() {
    if (auto patched = kPatchSizeTableAddress.Run<std::string>()) return *patched;
    return SERVER_RESOURCE_URL + "assetbundls_size.bytes";
}

std::string URLSetting::BundleAddress(const std::string& bundleName) {
    if (auto patched = kPatchBundleAddress.Run<std::string>(bundleName)) return *patched;
    return SERVER_RESOURCE_URL + bundleName;
}

std::string URLSetting::UpdateNoticeAddress(std::int64_t timeStamp) {
    if (auto patched = kPatchUpdateNoticeAddress.Run<std::string>(timeStamp)) return *patched;
    return NOTICE_URL + "?v" + std::to_string(timeStamp);
}

void URLSetting::UseResourceServer(const std::string& baseUrl) {
    // A patch that handles the call also takes over the assignment, so SERVER_RESOURCE_URL keeps
    // its old value unless the patch sets it.
    if (kPatchUseResourceServer.Run(baseUrl)) return;
    SERVER_RESOURCE_URL = baseUrl + kServerFolderName;
}

void URLSetting::UseResourceServerFallback() {
    if (kPatchUseResourceServerFallback.Run()) return;
    SERVER_RESOURCE_URL = kServerFolderName;
}

std::int64_t URLSetting::LocalTimeStampMilliseconds() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The whole seconds serve only to look up the offset; the milliseconds come from `now` itself.
    // One hour ahead of UTC adds 3600000.
    return duration_cast<milliseconds>(now.time_since_epoch()).count() + std::int64_t{local.tm_gmtoff} * 1000;
}

}  // namespace thimbra
