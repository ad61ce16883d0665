#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thimbra::bundler {

// Which files of a content project form which bundle, read from a JSON rules file:
//   {"folders": ["Lua", "ui/prefabs/common"], "files": ["ui/prefabs/view/ui_launch.prefab"]}
// Paths are package paths (below "Assets/AssetsPackage/"). Every file below a listed folder goes into that
// folder's bundle, the most deeply nested listed folder winning; a listed file is a bundle of its own. A bundle
// is named by the naming rule applied to its folder or file path.
class BundleRules {
public:
    static std::optional<BundleRules> Parse(std::string_view json, const std::string& source, std::string& error);
    static std::optional<BundleRules> LoadFile(const std::string& path, std::string& error);

    // The path of the rule that covers the file (a folder or the file itself), or nullopt when none does.
    std::optional<std::string> RuleFor(std::string_view packagePath) const;

    const std::vector<std::string>& Folders() const { return folders_; }
    const std::vector<std::string>& Files() const { return files_; }

private:
    std::vector<std::string> folders_;
    std::vector<std::string> files_;
};

}  // namespace thimbra::bundler
