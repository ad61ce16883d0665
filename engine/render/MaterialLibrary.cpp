/*
 * Keeps one process-wide map from names to shared materials and fills it on demand through an
 * optional loader.
 */
#include "engine/render/MaterialLibrary.h"

namespace eng {

MaterialLibrary& MaterialLibrary::Instance() {
    static MaterialLibrary library;
    return library;
}

void MaterialLibrary::Add(std::string name, std::shared_ptr<Material> material) {
    // Replaces an earlier entry of that name; holders of the old material keep it alive.
    materials_[std::move(name)] = std::move(material);
}

void MaterialLibrary::Remove(std::string_view name) {
    if (auto found = materials_.find(name); found != materials_.end()) materials_.erase(found);
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
    if (auto found = materials_.find(name); found != materials_.end()) return found->second;
    if (!loader_) return nullptr;
    auto loaded = loader_(name);
    // Only successes are kept, so a name the loader cannot make is asked for again next time.
    if (loaded) materials_.emplace(std::string(name), loaded);
    return loaded;
}

void MaterialLibrary::Clear() {
    materials_.clear();
    loader_ = nullptr;
}

}  // namespace eng
