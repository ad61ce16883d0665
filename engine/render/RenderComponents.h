#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace eng {

class Material;

// Makes the render components available to templates and to AddComponent by name: "MeshRenderer",
// "SkinnedMeshRenderer", "TrailRenderer", "LineRenderer", "Camera". Calling it again changes nothing.
//
// A renderer's "materials" field lists its material slots; each entry is the name of a material in the
// MaterialLibrary (shared by every object that names it) or a material written out in place ({"shader": ...,
// "properties": ..., "passes": ...}, the material asset's form), which each instantiated object gets anew.
void RegisterRenderComponents();

// One "materials" entry (see above); false with a description of what was wrong.
[[nodiscard]] bool FromJson(const nlohmann::json& value, std::shared_ptr<Material>& out, std::string& error);

}  // namespace eng
