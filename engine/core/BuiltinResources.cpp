/*
 * Checks a resource path, parses its template on first use and hands out the kept copy afterwards.
 * A failed load stores nothing, so a later call tries again.
 */
#include "engine/core/BuiltinResources.h"

namespace eng {

bool BuiltinResources::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // Also runs when start equals the size, so "scenes/" ends in an empty part and is refused. For
    // "a/b", start goes 0, 2, 4 and stops past size 3.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

const Template* BuiltinResources::LoadTemplate(std::string_view path, std::string& error) {
    if (auto found = loaded_.find(path); found != loaded_.end()) return found->second.get();
    if (!IsSafeRelativePath(path)) {
        error = "built-in resource '" + std::string(path) + "': not a relative path inside the resources folder";
        return nullptr;
    }
    std::optional<Template> parsed = Template::LoadFile(root_ + "/" + std::string(path) + ".json", error);
    if (!parsed) return nullptr;
    auto& slot = loaded_[std::string(path)];
    slot = std::make_unique<Template>(std::move(*parsed));
    return slot.get();
}

}  // namespace eng
