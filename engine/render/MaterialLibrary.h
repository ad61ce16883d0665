#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Material;

// Shared materials by name, so that every object made from a template that names a material draws with the
// same one. The asset layer adds the materials it loads, or installs a loader that makes them on first use.
class MaterialLibrary {
public:
    // Makes the material of a name it was asked for; null when there is none.
    using Loader = std::function<std::shared_ptr<Material>(std::string_view name)>;

    static MaterialLibrary& Instance();

    void Add(std::string name, std::shared_ptr<Material> material);
    void Remove(std::string_view name);
    // The material added under the name, else the loader's (kept for later calls), else null.
    std::shared_ptr<Material> Find(std::string_view name);
    void SetLoader(Loader loader) { loader_ = std::move(loader); }
    // Forgets every material and the loader (between tests, or when the content is replaced).
    void Clear();

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
    Loader loader_;
};

}  // namespace eng
