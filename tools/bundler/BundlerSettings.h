#pragma once

#include <optional>
#include <string>

namespace thimbra::bundler {

// The values a build stamps into its output. They come from the command line, else the environment (the
// script key only, THIMBRA_SCRIPT_KEY), else the build's settings file, a JSON object:
//   {"scriptKey": "...", "appVersion": "1.0.0", "resVersion": "1.0.0", "serverResVersion": "1.0.1",
//    "channelName": "demo"}
struct BundlerSettings {
    static constexpr const char* kScriptKeyVariable = "THIMBRA_SCRIPT_KEY";

    std::string scriptKey;
    std::string appVersion;
    std::string resVersion;
    std::string serverResVersion;
    std::string channelName;

    // Fills every field that is still empty from the environment and then from the settings file (which may be
    // missing when everything is given otherwise). False with an error naming the file or the missing value.
    bool Complete(const std::string& settingsFile, std::string& error);
    // The key must be 9 letters followed by 4 digits, the form the script host expects.
    static bool IsWellFormedScriptKey(const std::string& key);
};

}  // namespace thimbra::bundler
