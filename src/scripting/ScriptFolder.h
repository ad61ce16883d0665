#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "src/scripting/ScriptSource.h"

namespace thimbra {

// Scripts in a folder on disk, for the script runner and tests: package path "Lua/Battle/Skill/Fire.lua.bytes"
// is the file "<root>/Battle/Skill/Fire.lua". Plain text by default; an encrypted folder holds the bundle's
// files as they are ("<root>/Battle/Skill/Fire.lua.bytes"). Files are read each time they are asked for, so a
// reloaded module picks up an edited file. Single files can be placed under any package path.
class ScriptFolder final : public ScriptSource {
public:
    enum class Content { PlainText, Encrypted };

    explicit ScriptFolder(std::filesystem::path root, Content content = Content::PlainText);

    // Serves the file under the package path instead of the folder's own file.
    void Place(const std::string& packagePath, std::filesystem::path file);

    [[nodiscard]] std::optional<std::string> MapAssetPath(std::string_view packagePath) const override;
    [[nodiscard]] std::optional<std::string> TakeCachedBytes(std::string_view assetName) override;
    bool IsEncrypted() const override { return content_ == Content::Encrypted; }
    // A placed file shows under its own path, so that messages point at the file being edited.
    std::string ChunkName(std::string_view assetName, const std::string& scriptPath) const override;

private:
    std::optional<std::filesystem::path> FileOf(std::string_view packagePath) const;

    std::filesystem::path root_;
    Content content_;
    std::map<std::string, std::filesystem::path, std::less<>> placed_;
};

}  // namespace thimbra
