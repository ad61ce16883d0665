#pragma once

#include <cstdint>
#include <string>

namespace thimbra {

// Where the start-up address comes from. Release and test share the base address of the content network
// and differ in their path. Defaults are build settings (THIMBRA_START_UP_BASE_URL, ...); environment
// variables of the same names override them; the host may set its own (an embedded content server).
struct UrlConfiguration {
    std::string startUpBaseUrl;
    std::string testPath = "/thimbra/test";
    std::string releasePath = "/thimbra/release";
    // The first value of REPORT_ERROR_URL; empty leaves error reports off until the scripts set one.
    std::string reportErrorUrl;

    // The build's defaults with the environment's overrides.
    static UrlConfiguration FromBuildAndEnvironment();
};

// The server addresses of the hot update and the services the scripts reach. Static, main thread only.
// The plain addresses are set by the updater (SERVER_RESOURCE_URL) or by the scripts (the others).
struct URLSetting {
    static constexpr const char* TEST_MODE_KEY = "TestMode";
    static constexpr const char* kUrlListFileName = "AssetBundleServerUrl.txt";
    static constexpr const char* kServerFolderName = "AssetBundles/";

    static inline std::string SERVER_RESOURCE_URL;
    static inline std::string APP_DOWNLOAD_URL;
    static inline std::string LOGIN_URL;
    static inline std::string REPORT_ERROR_URL;
    static inline std::string SERVER_LIST_URL;
    static inline std::string NOTICE_URL;

    // The test start-up address while the persistent "TestMode" setting is above 0, else the release one.
    static std::string START_UP_URL();

    // Replaces the configuration and sets REPORT_ERROR_URL from it. The launch configures once at start-up
    // (with UrlConfiguration::FromBuildAndEnvironment(), or the host's own).
    static void Configure(UrlConfiguration configuration);
    // The configuration in force: the build's and the environment's until Configure is called.
    static const UrlConfiguration& Configuration();
    // Back to the state of a fresh start: every address empty, the build's configuration.
    static void Reset();

    // ----- request addresses of the update (the time stamp defeats caches) -----
    static std::string UrlListAddress(std::int64_t timeStamp);
    static std::string ServerResVersionAddress();
    static std::string ServerManifestAddress(std::int64_t timeStamp);
    static std::string SizeTableAddress();
    static std::string BundleAddress(const std::string& bundleName);
    static std::string UpdateNoticeAddress(std::int64_t timeStamp);

    // SERVER_RESOURCE_URL from the URL list's "Url" (which ends with "/"), or the bare server folder when
    // the list could not be had. That fallback is a relative path, not a server: nothing is requested from it.
    static void UseResourceServer(const std::string& baseUrl);
    static void UseResourceServerFallback();

    // Milliseconds since 1970-01-01 00:00 of the device's local wall clock: the update's time stamp.
    static std::int64_t LocalTimeStampMilliseconds();
};

}  // namespace thimbra
