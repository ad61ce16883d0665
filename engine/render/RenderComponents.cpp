/*
 * Lets JSON templates set up renderers and cameras, by tying field names to setter calls and
 * turning JSON values into engine types. RegisterRenderComponents is the way in: it enters the
 * component types in the ComponentRegistry, with helper templates adding the fields that several
 * renderers share. The FromJson overloads turn names and objects into flags, textures and
 * materials. Material lists take two stages: they are first parsed into recipes, and MakeMaterials
 * turns those into materials when they are applied to a renderer.
 */
#include "engine/render/RenderComponents.h"

#include "engine/assets/MaterialAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/TrailRenderer.h"

namespace eng {
namespace {

using MaterialList = std::vector<std::shared_ptr<Material>>;

// A template's material, read once with the template: a library material by name (looked up when an instance
// is made, as the library may have changed), or an inline one as its parsed asset, from which every instance
// makes a material of its own.
struct MaterialRecipe {
    std::string libraryName;
    // Null for a library material. MakeMaterials chooses by this pointer, not by the name, so an
    // inline recipe can leave the name empty.
    std::shared_ptr<MaterialAsset> asset;
};
using MaterialRecipes = std::vector<MaterialRecipe>;

bool FromJson(const nlohmann::json& value, MaterialRecipes& out, std::string& error) {
    // Checked as the list of materials it stands for, with the same errors.
    MaterialList checked;
    // The materials built for this check are dropped; only the verdict and the error text matter.
    // The qualified name picks the overloads declared in eng rather than this function.
    if (!eng::FromJson(value, checked, error)) return false;
    // Cleared only once the check has passed, so a list that fails to read leaves the caller's
    // recipes as they were.
    out.clear();
    for (const nlohmann::json& item : value) {
        if (item.is_string()) {
            out.push_back({item.get<std::string>(), nullptr});
        } else {
            // Parse takes text, so the JSON value is written out again. The asset is kept instead
            // of a finished material because a material kept here would end up shared by every
            // renderer the recipes are applied to.
            out.push_back({{}, MaterialAsset::Parse("inline material", item.dump(), &error)});
        }
    }
    return true;
}

// Makes one material per recipe in the same order, so recipe i fills material slot i. The result
// is all or nothing: if the second of three recipes cannot be made, the list comes back empty
// rather than with two entries, which would move the third material into the wrong slot.
MaterialList MakeMaterials(const MaterialRecipes& recipes) {
    MaterialList materials;
    materials.reserve(recipes.size());
    for (const MaterialRecipe& recipe : recipes) {
        std::shared_ptr<Material> material = recipe.asset
                                                 ? Material::FromAsset(*recipe.asset, Material::TextureResolver{}, nullptr)
                                                 : MaterialLibrary::Instance().Find(recipe.libraryName);
        // One that cannot be made now (gone from the library since the template was read): no materials, as
        // when a list fails to read.
        if (!material) return {};
        materials.push_back(std::move(material));
    }
    return materials;
}

// Registers a renderer type with the fields that the four concrete renderers have in common. T
// needs SetSharedMaterials, SetLightmapIndex and SetLightmapScaleOffset. The registration is
// returned so that the caller can add the fields of its own type. The materials setter receives
// the parsed recipes and runs MakeMaterials on each application, which is what gives inline
// materials their separate copies.
template <class T>
ComponentRegistry::Registration<T> RegisterRenderer(const char* name) {
    auto registration = ComponentRegistry::Instance().Register<T>(name);
    registration
        .template SharedField<MaterialRecipes>("materials",
                                               [](T& renderer, const std::shared_ptr<const MaterialRecipes>& recipes) {
                                                   renderer.SetSharedMaterials(MakeMaterials(*recipes));
                                               })
        .template Field<int>("lightmapIndex", [](T& renderer, int index) { renderer.SetLightmapIndex(index); })
        .template Field<Vector4>("lightmapScaleOffset",
                                 [](T& renderer, Vector4 scaleOffset) { renderer.SetLightmapScaleOffset(scaleOffset); });
    return registration;
}

// Each setter replaces one half of the box and reads the other half back from the renderer, so the
// two fields may come in either order and one may be left out. Templates give the full size while
// the box stores half sizes: a boundsSize of (2, 4, 6) becomes extents of (1, 2, 3).
template <class T>
void AddBoundsFields(ComponentRegistry::Registration<T> registration) {
    registration
        .template Field<Vector3>("boundsCenter",
                                 [](T& renderer, Vector3 center) {
                                     renderer.SetLocalBounds({center, renderer.LocalBounds().extents});
                                 })
        .template Field<Vector3>("boundsSize", [](T& renderer, Vector3 size) {
            renderer.SetLocalBounds({renderer.LocalBounds().center, size * 0.5f});
        });
}

// Width and colour gradients, shared by trails and lines.
template <class T>
void AddStrokeFields(ComponentRegistry::Registration<T> registration) {
    // The registration comes in by value, yet the fields must reach the same component entry:
    // RegisterRenderComponents goes on adding to its own trail and line objects after this call.
    registration.template Field<float>("startWidth", [](T& r, float width) { r.SetStartWidth(width); })
        .template Field<float>("endWidth", [](T& r, float width) { r.SetEndWidth(width); })
        .template Field<Color>("startColor", [](T& r, Color color) { r.SetStartColor(color); })
        .template Field<Color>("endColor", [](T& r, Color color) { r.SetEndColor(color); });
}

// The mask is read as a signed int and converted to 32 unsigned bits, so -1 in a template sets
// every bit. The four viewportRect numbers are passed to the Rect in the order written. The
// clearFlags field takes its names from the FromJson overload for Camera::ClearFlags below.
void RegisterCamera() {
    ComponentRegistry::Instance()
        .Register<Camera>("Camera")
        .Field<float>("fieldOfView", [](Camera& c, float degrees) { c.SetFieldOfView(degrees); })
        .Field<float>("nearClipPlane", [](Camera& c, float distance) { c.SetNearClipPlane(distance); })
        .Field<float>("farClipPlane", [](Camera& c, float distance) { c.SetFarClipPlane(distance); })
        .Field<bool>("orthographic", [](Camera& c, bool orthographic) { c.SetOrthographic(orthographic); })
        .Field<float>("orthographicSize", [](Camera& c, float size) { c.SetOrthographicSize(size); })
        .Field<float>("aspect", [](Camera& c, float aspect) { c.SetAspect(aspect); })
        .Field<Vector4>("viewportRect", [](Camera& c, Vector4 r) { c.SetViewportRect({r.x, r.y, r.z, r.w}); })
        .Field<int>("cullingMask", [](Camera& c, int mask) { c.SetCullingMask(std::uint32_t(mask)); })
        .Field<float>("depth", [](Camera& c, float depth) { c.SetDepth(depth); })
        .Field<Color>("backgroundColor", [](Camera& c, Color color) { c.SetBackgroundColor(color); })
        .Field<Camera::ClearFlags>("clearFlags", [](Camera& c, Camera::ClearFlags flags) { c.SetClearFlags(flags); });
}

}  // namespace

// Names must match exactly, including case. A value that is not a string matches no entry and ends
// in the same error, with out left untouched. A new flag needs a row in the table and a mention in
// the error text.
bool FromJson(const nlohmann::json& value, Camera::ClearFlags& out, std::string& error) {
    static const std::pair<const char*, Camera::ClearFlags> kNames[] = {{"SolidColor", Camera::ClearFlags::SolidColor},
                                                                        {"Depth", Camera::ClearFlags::Depth},
                                                                        {"Nothing", Camera::ClearFlags::Nothing}};
    for (const auto& [name, flags] : kNames) {
        if (value.is_string() && value.get<std::string>() == name) {
            out = flags;
            return true;
        }
    }
    error = "expected \"SolidColor\", \"Depth\" or \"Nothing\"";
    return false;
}

// Fails only for a value that is neither a string nor null. A name the library lacks still
// succeeds, so a missing texture does not stop a template from being read; this differs from
// materials, where an unknown name is an error.
bool FromJson(const nlohmann::json& value, std::shared_ptr<Texture>& out, std::string& error) {
    if (value.is_null()) {
        out = nullptr;
        return true;
    }
    if (!value.is_string()) {
        error = "expected a texture name or null";
        return false;
    }
    const std::string name = value.get<std::string>();
    out = TextureLibrary::Instance().Find(name);
    if (!out) out = Texture::Placeholder(name);
    return true;
}

bool FromJson(const nlohmann::json& value, std::shared_ptr<Material>& out, std::string& error) {
    if (value.is_string()) {
        // A failed lookup leaves out null as well as returning false, whereas a value of the wrong
        // type or an asset that does not parse returns before out is written.
        out = MaterialLibrary::Instance().Find(value.get<std::string>());
        if (!out) error = "unknown material '" + value.get<std::string>() + "'";
        return out != nullptr;
    }
    if (!value.is_object()) {
        error = "expected a material name or a material object";
        return false;
    }
    // Every call builds a new material from the object, so reading the same JSON twice gives two
    // independent materials.
    auto asset = MaterialAsset::Parse("inline material", value.dump(), &error);
    if (!asset) return false;
    out = Material::FromAsset(*asset, Material::TextureResolver{}, &error);
    return out != nullptr;
}

void RegisterRenderComponents() {
    // Registering again replaces the entries with equal ones.
    ComponentRegistry::Instance().RegisterBase<Renderer>("Renderer");
    // Only the two mesh renderers take their local bounds from a template; trails and lines get
    // the stroke fields instead.
    AddBoundsFields(RegisterRenderer<MeshRenderer>("MeshRenderer"));
    AddBoundsFields(RegisterRenderer<SkinnedMeshRenderer>("SkinnedMeshRenderer"));

    auto trail = RegisterRenderer<TrailRenderer>("TrailRenderer");
    AddStrokeFields(trail);
    trail.Field<float>("time", [](TrailRenderer& t, float seconds) { t.SetTime(seconds); })
        .Field<float>("minVertexDistance", [](TrailRenderer& t, float distance) { t.SetMinVertexDistance(distance); })
        .Field<bool>("emitting", [](TrailRenderer& t, bool emitting) { t.SetEmitting(emitting); });

    auto line = RegisterRenderer<LineRenderer>("LineRenderer");
    AddStrokeFields(line);
    line.Field<std::vector<Vector3>>("positions",
                                     [](LineRenderer& l, std::vector<Vector3> points) { l.SetPositions(std::move(points)); })
        .Field<bool>("useWorldSpace", [](LineRenderer& l, bool worldSpace) { l.SetUseWorldSpace(worldSpace); })
        .Field<bool>("loop", [](LineRenderer& l, bool loop) { l.SetLoop(loop); });

    RegisterCamera();
}

}  // namespace eng
