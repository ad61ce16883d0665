#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Texture;

// Shared textures by name (a package path such as "battle/textures/lut.png"), so that templates and scripts
// that name a texture get the same one. The asset layer adds the textures it loads, or installs a loader
// that makes them on first use.
class TextureLibrary {
public:
    // Makes the texture of a name it was asked for; null when there is none.
    using Loader = std::function<std::shared_ptr<Texture>(std::string_view name)>;

    static TextureLibrary& Instance();

    void Add(std::string name, std::shared_ptr<Texture> texture);
    // The texture added under the name, else the loader's (kept for later calls), else null.
    std::shared_ptr<Texture> Find(std::string_view name);
    void SetLoader(Loader loader) { loader_ = std::move(loader); }
    // Forgets every texture and the loader (between tests, or when the content is replaced).
    void Clear();

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    Loader loader_;
};

}  // namespace eng
