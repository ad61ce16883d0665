/*
 * Turns the JSON rules into two lists of checked paths and finds the rule that covers a given
 * file. Parse refuses anything it does not understand, with an error naming the source, so RuleFor
 * can rely on paths that passed the name check and have no trailing slash. LoadFile only adds
 * reading the text from disk.
 */
#include "tools/bundler/BundleRules.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetNaming.h"
#include "engine/core/FileIo.h"

namespace thimbra::bundler {

namespace {

bool ReadPathList(const nlohmann::json& root, const char* key, const std::string& source,
                  std::vector<std::string>& paths, std::string& error) {
    // A missing key leaves the list empty and is not an error, so rules may give only folders or
    // only files.
    if (!root.contains(key)) return true;
    const nlohmann::json& list = root.at(key);
    if (!list.is_array()) {
        error = source + ": \"" + key + "\" must be an array of package paths";
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            error = source + ": " + key + "[" + std::to_string(i) + "] must be a string";
            return false;
        }
        std::string path = list[i].get<std::string>();
        while (path.ends_with('/')) path.pop_back();
        // Checked after the trailing slashes are gone: "ui/" is accepted as "ui", while "/"
        // shrinks to an empty path and is judged as such.
        if (const std::string_view problem = eng::AssetNameProblem(path); !problem.empty()) {
            error = source + ": " + key + "[" + std::to_string(i) + "] '" + path + "' " + std::string(problem);
            return false;
        }
        paths.push_back(std::move(path));
    }
    return true;
}

}  // namespace

std::optional<BundleRules> BundleRules::Parse(std::string_view json, const std::string& source, std::string& error) {
    // With exceptions switched off, malformed text yields a discarded value, which the next check
    // turns into an error.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = source + ": not a JSON object";
        return std::nullopt;
    }
    // Refusing unknown keys makes a misspelled "folders" an error instead of a list that is
    // silently ignored.
    for (const auto& [key, value] : root.items()) {
        if (key != "folders" && key != "files") {
            error = source + ": unknown key '" + key + "' (expected folders, files)";
            return std::nullopt;
        }
    }
    BundleRules rules;
    if (!ReadPathList(root, "folders", source, rules.folders_, error) ||
        !ReadPathList(root, "files", source, rules.files_, error)) {
        return std::nullopt;
    }
    return rules;
}

std::optional<BundleRules> BundleRules::LoadFile(const std::string& path, std::string& error) {
    std::optional<std::string> text = eng::ReadWholeFile(path, &error);
    if (!text) return std::nullopt;
    return Parse(*text, path, error);
}

// A listed file wins over any folder, and among folders the longest match wins. With "ui" and
// "ui/prefabs" listed, "ui/prefabs/a.prefab" gets "ui/prefabs".
std::optional<std::string> BundleRules::RuleFor(std::string_view packagePath) const {
    if (std::find(files_.begin(), files_.end(), packagePath) != files_.end()) return std::string(packagePath);
    std::optional<std::string> best;
    for (const std::string& folder : folders_) {
        // The size comparison comes first, so the index after the folder name is valid. Requiring
        // a slash there keeps "ui/prefabs2/a.prefab" out of "ui/prefabs".
        const bool inside =
            packagePath.size() > folder.size() && packagePath.starts_with(folder) && packagePath[folder.size()] == '/';
        if (inside && (!best || folder.size() > best->size())) best = folder;
    }
    return best;
}

}  // namespace thimbra::bundler
