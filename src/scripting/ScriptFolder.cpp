/*
 * Resolves package paths to files below a root folder, or to files placed one by one, and reads
 * them whole. The existence check and the read use the same lookup, so a placed file wins in both.
 * No file content is kept between calls.
 */
#include "src/scripting/ScriptFolder.h"

#include <fstream>
#include <iterator>

namespace thimbra {

namespace {

constexpr std::string_view kScriptFolderPrefix = "Lua/";
constexpr std::string_view kBytesSuffix = ".bytes";

// Plain names only: a module name must not reach outside the folder.
bool IsInsideRoot(std::string_view relative) {
    // A leading '/' has to go because joining an absolute path to the root would drop the root.
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
        relative.find('\0') != std::string_view::npos) {
        return false;
    }
    for (const auto& part : std::filesystem::path(relative)) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

ScriptFolder::ScriptFolder(std::filesystem::path root, Content content) : root_(std::move(root)), content_(content) {}

void ScriptFolder::Place(const std::string& packagePath, std::filesystem::path file) {
    placed_[packagePath] = std::move(file);
}

std::optional<std::filesystem::path> ScriptFolder::FileOf(std::string_view packagePath) const {
    // A placed file is returned before the prefix, suffix and root checks, so it may lie anywhere.
    if (const auto placed = placed_.find(packagePath); placed != placed_.end()) return placed->second;
    if (!packagePath.starts_with(kScriptFolderPrefix) || !packagePath.ends_with(kBytesSuffix)) return std::nullopt;
    std::string_view relative = packagePath.substr(kScriptFolderPrefix.size());
    // Prefix and suffix cannot overlap, as the suffix has no '/'. "Lua/.bytes" leaves an empty
    // name here, which IsInsideRoot rejects.
    if (content_ == Content::PlainText) relative.remove_suffix(kBytesSuffix.size());
    if (!IsInsideRoot(relative)) return std::nullopt;
    return root_ / relative;
}

std::string ScriptFolder::ChunkName(std::string_view assetName, const std::string& scriptPath) const {
    const auto placed = placed_.find(assetName);
    return placed == placed_.end() ? scriptPath : placed->second.string();
}

std::optional<std::string> ScriptFolder::MapAssetPath(std::string_view packagePath) const {
    const auto file = FileOf(packagePath);
    std::error_code ignored;
    if (!file || !std::filesystem::is_regular_file(*file, ignored)) return std::nullopt;
    return std::string(packagePath);
}

std::optional<std::string> ScriptFolder::TakeCachedBytes(std::string_view assetName) {
    const auto file = FileOf(assetName);
    if (!file) return std::nullopt;
    // Binary mode keeps the bytes unchanged, which encrypted content depends on.
    std::ifstream stream(*file, std::ios::binary);
    if (!stream) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

}  // namespace thimbra
