/*
 * Keeps one process-wide map of textures by name; on a miss, Find asks the installed loader and
 * stores what it makes.
 */
#include "engine/render/TextureLibrary.h"

namespace eng {

TextureLibrary& TextureLibrary::Instance() {
    static TextureLibrary library;
    return library;
}

void TextureLibrary::Add(std::string name, std::shared_ptr<Texture> texture) {
    textures_[std::move(name)] = std::move(texture);
}

std::shared_ptr<Texture> TextureLibrary::Find(std::string_view name) {
    if (auto found = textures_.find(name); found != textures_.end()) return found->second;
    if (!loader_) return nullptr;
    auto loaded = loader_(name);
    // A null result is not stored, so the loader is asked again at the next Find.
    if (loaded) textures_.emplace(std::string(name), loaded);
    return loaded;
}

void TextureLibrary::Clear() {
    textures_.clear();
    loader_ = nullptr;
}

}  // namespace eng
