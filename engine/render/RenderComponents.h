#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/render/Camera.h"

namespace eng {

class Material;
class Texture;

// Makes the render components available to templates and to AddComponent by name: "MeshRenderer",
// "SkinnedMeshRenderer", "TrailRenderer", "LineRenderer", "Camera"; lookups by "Renderer" find any renderer.
// Calling it again changes nothing.
// Renderers also take "lightmapIndex" and "lightmapScaleOffset"; cameras "backgroundColor" and "clearFlags"
// ("SolidColor", "Depth" or "Nothing").
//
// A renderer's "materials" field lists its material slots; each entry is the name of a material in the
// MaterialLibrary (shared by every object that names it) or a material written out in place ({"shader": ...,
// "properties": ..., "passes": ...}, the material asset's form), which each instantiated object gets anew.
void RegisterRenderComponents();

// One "materials" entry (see above); false with a description of what was wrong.
[[nodiscard]] bool FromJson(const nlohmann::json& value, std::shared_ptr<Material>& out, std::string& error);
// A texture field: the name of a texture in the TextureLibrary, or null for none. A name the library does not
// know gives a placeholder under that name, as a material's unresolved texture does.
[[nodiscard]] bool FromJson(const nlohmann::json& value, std::shared_ptr<Texture>& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, Camera::ClearFlags& out, std::string& error);

}  // namespace eng
