/*
 * Fills the empty build settings from the environment and a JSON file, then checks that the
 * required ones are present. Each source writes only to fields that are still empty, so the order
 * of the steps is what gives earlier sources precedence. The form of the script key is tested by a
 * separate function that Complete does not call.
 */
#include "tools/bundler/BundlerSettings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/FileIo.h"

namespace thimbra::bundler {

namespace {

// Leaves a field that already has a value alone, without even checking the type of the entry in
// the file. A missing key also counts as success; the final check in Complete finds what is still
// empty.
bool FillFrom(const nlohmann::json& root, const char* key, std::string& field, const std::string& source,
              std::string& error) {
    if (!field.empty() || !root.contains(key)) return true;
    if (!root.at(key).is_string()) {
        error = source + ": \"" + key + "\" must be a string";
        return false;
    }
    field = root.at(key).get<std::string>();
    return true;
}

}  // namespace

bool BundlerSettings::Complete(const std::string& settingsFile, std::string& error) {
    if (scriptKey.empty()) {
        // getenv returns null for an unset variable, and a string must not be assigned from null.
        if (const char* fromEnvironment = std::getenv(kScriptKeyVariable)) scriptKey = fromEnvironment;
    }
    // A file that does not exist is passed over, but one that exists and cannot be read or parsed
    // is an error.
    if (!settingsFile.empty() && std::filesystem::exists(settingsFile)) {
        std::optional<std::string> text = eng::ReadWholeFile(settingsFile, &error);
        if (!text) return false;
        const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
        if (root.is_discarded() || !root.is_object()) {
            error = settingsFile + ": not a JSON object";
            return false;
        }
        if (!FillFrom(root, "scriptKey", scriptKey, settingsFile, error) ||
            !FillFrom(root, "appVersion", appVersion, settingsFile, error) ||
            !FillFrom(root, "resVersion", resVersion, settingsFile, error) ||
            !FillFrom(root, "serverResVersion", serverResVersion, settingsFile, error) ||
            !FillFrom(root, "channelName", channelName, settingsFile, error)) {
            return false;
        }
    }
    // Holds pointers to the fields, so the loop sees the values just filled in. serverResVersion
    // is not listed and may stay empty without an error.
    const std::pair<const char*, const std::string*> required[] = {
        {"script key (--script-key, THIMBRA_SCRIPT_KEY or \"scriptKey\")", &scriptKey},
        {"application version (--app-version or \"appVersion\")", &appVersion},
        {"resource version (--res-version or \"resVersion\")", &resVersion},
        {"channel name (--channel or \"channelName\")", &channelName},
    };
    for (const auto& [what, value] : required) {
        // Stops at the first empty value in the order of the table. The settings file is named
        // only if one was passed in.
        if (value->empty()) {
            error = std::string("no ") + what + " given" +
                    (settingsFile.empty() ? "" : " (settings: " + settingsFile + ")");
            return false;
        }
    }
    return true;
}

// Indexes 0 to 8 must be letters and 9 to 12 digits, which makes the 13 characters checked first.
bool BundlerSettings::IsWellFormedScriptKey(const std::string& key) {
    if (key.size() != 13) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        // isalpha and isdigit are undefined for negative values, which a plain char above 127 can
        // have.
        const auto c = static_cast<unsigned char>(key[i]);
        if (i < 9 ? !std::isalpha(c) : !std::isdigit(c)) return false;
    }
    return true;
}

}  // namespace thimbra::bundler
