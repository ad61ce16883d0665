/*
 * Registers the rendering classes with a BindingRegistry so that Lua scripts can use them.
 * Materials and textures are held by shared pointer, which lets a script and the engine keep the
 * same object alive, while renderers and cameras are bound as components that belong to a scene
 * object. Small helpers at the top fetch the render system and turn a wrong shader name or texture
 * kind into std::invalid_argument. BindRendering registers the component types first and then runs
 * the binders, and the lambdas reach the engine when a script calls them.
 */
#include "engine/bindings/RenderingBindings.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/TrailRenderer.h"
#include "engine/script/ClassBuilder.h"

namespace eng {
namespace {

using bind::ClassBuilder;
using bind::Shared;
using MaterialPtr = std::shared_ptr<Material>;
using TexturePtr = std::shared_ptr<Texture>;

// Looked up again on each use, so the shader bindings hold no reference to a render system and can
// be registered without touching one.
RenderSystem& Render() { return RenderSystem::Of(Engine::Get()); }

// Turns a failed lookup into an exception, because the Material constructor below needs a
// reference and cannot take null. Shader.Find in scripts skips this helper and hands the null
// back, so a script can test whether a shader exists.
const Shader& ShaderNamed(const std::string& name) {
    const Shader* shader = Shader::Find(name);
    if (!shader) throw std::invalid_argument("no shader is registered as '" + name + "'");
    return *shader;
}

// Where scripts hand a texture that must be a render target.
std::shared_ptr<RenderTexture> AsRenderTexture(const TexturePtr& texture) {
    // The cast shares ownership with the texture passed in. It gives null both for a null input
    // and for a texture of another kind, so the next line has to check the input as well.
    auto target = std::dynamic_pointer_cast<RenderTexture>(texture);
    // Throws just for a real texture of the wrong kind. A null input passes through as null, which
    // is how a script can assign no target to a camera.
    if (texture && !target) throw std::invalid_argument("the texture '" + texture->Name() + "' is not a render texture");
    return target;
}

// Shaders have no constructor here; scripts look them up by name and may get null. The SetGlobal
// and GetGlobal functions work on the render system's Globals(), not on one material, so a value
// set there is not tied to the shader it is called through.
void BindShaders(bind::BindingRegistry& registry) {
    ClassBuilder<Shader>(registry, "Shader")
        .StaticFunction("Find", [](const std::string& name) { return Shader::Find(name); })
        .StaticFunction("PropertyToID", [](const std::string& name) { return Shader::PropertyToId(name); })
        .StaticFunction("SetGlobalFloat", [](const std::string& name, float value) { Render().Globals().SetFloat(name, value); })
        .StaticFunction("GetGlobalFloat", [](const std::string& name) { return Render().Globals().GetFloat(name); })
        .StaticFunction("SetGlobalVector", [](const std::string& name, const Vector4& v) { Render().Globals().SetVector(name, v); })
        .StaticFunction("GetGlobalVector", [](const std::string& name) { return Render().Globals().GetVector(name); })
        .Property("name", [](const Shader& shader) { return shader.Name(); })
        .Property("isSupported", [](const Shader& shader) { return shader.IsSupported(); })
        .Property("passCount", [](const Shader& shader) { return shader.PassCount(); });
}

// The lambdas take the Shared wrapper as const and still change the material, because the
// constness covers the wrapper and not the object it points to. Building from another material
// copies it into a new one, so later edits do not reach the source. SetInt stores a float: 3 is
// kept as 3.0 and read back with GetFloat. Equality compares the pointers, so two wrappers of one
// material are equal, while a copy differs from its source even with the same values.
void BindMaterials(bind::BindingRegistry& registry) {
    using M = Shared<Material>;
    ClassBuilder<M>(registry, "Material")
        .Constructor([](const std::string& shaderName) { return std::make_shared<Material>(ShaderNamed(shaderName)); })
        .Constructor([](const Shader& shader) { return std::make_shared<Material>(shader); })
        .Constructor([](const M& other) { return std::make_shared<Material>(*other); })
        .Property("name", [](const M& m) { return m->Name(); }, [](const M& m, std::string name) { m->SetName(std::move(name)); })
        .Property("shader", [](const M& m) { return &m->GetShader(); }, [](const M& m, const Shader& s) { m->SetShader(s); })
        .Property("shaderName", [](const M& m) { return m->GetShader().Name(); })
        .Property("renderQueue", [](const M& m) { return m->RenderQueue(); }, [](const M& m, int queue) { m->SetRenderQueue(queue); })
        .Method("HasProperty", [](const M& m, const std::string& name) { return m->HasProperty(name); })
        .Method("SetFloat", [](const M& m, const std::string& name, float value) { m->SetFloat(name, value); })
        .Method("GetFloat", [](const M& m, const std::string& name) { return m->GetFloat(name); })
        .Method("SetInt", [](const M& m, const std::string& name, int value) { m->SetFloat(name, float(value)); })
        .Method("SetVector", [](const M& m, const std::string& name, const Vector4& v) { m->SetVector(name, v); })
        .Method("GetVector", [](const M& m, const std::string& name) { return m->GetVector(name); })
        .Method("SetColor", [](const M& m, const std::string& name, const Color& c) { m->SetColor(name, c); })
        .Method("GetColor", [](const M& m, const std::string& name) { return m->GetColor(name); })
        .Method("SetTexture", [](const M& m, const std::string& name, const TexturePtr& t) { m->SetTexture(name, t); })
        .Method("GetTexture", [](const M& m, const std::string& name) { return m->GetTexture(name); })
        .Method("EnableKeyword", [](const M& m, const std::string& keyword) { m->EnableKeyword(keyword); })
        .Method("DisableKeyword", [](const M& m, const std::string& keyword) { m->DisableKeyword(keyword); })
        .Method("IsKeywordEnabled", [](const M& m, const std::string& keyword) { return m->IsKeywordEnabled(keyword); })
        .Operator("__eq", [](const M& a, const M& b) { return a.object == b.object; });
}

// Overloads are told apart by argument count: GetPixel with x and y, or with x, y and z for a
// texture that has depth, and SetPixel likewise with a color at the end. As with materials, __eq
// compares the object held and not the pixels. isRenderTexture asks the runtime type, since a
// render target reaches scripts as an ordinary Texture.
void BindTextures(bind::BindingRegistry& registry) {
    using T = Shared<Texture>;
    ClassBuilder<T>(registry, "Texture")
        .Constructor([](const std::string& name, int width, int height) { return std::make_shared<Texture>(name, width, height); })
        .Constructor([](const std::string& name, int width, int height, int depth) {
            return std::make_shared<Texture>(name, width, height, depth);
        })
        .StaticFunction("Find", [](const std::string& name) { return TextureLibrary::Instance().Find(name); })
        .Property("name", [](const T& t) { return t->Name(); })
        .Property("width", [](const T& t) { return t->Width(); })
        .Property("height", [](const T& t) { return t->Height(); })
        .Property("depth", [](const T& t) { return t->Depth(); })
        .Property("isRenderTexture", [](const T& t) { return dynamic_cast<const RenderTexture*>(t.object.get()) != nullptr; })
        .Method("GetPixel", [](const T& t, int x, int y) { return t->GetPixel(x, y); })
        .Method("GetPixel", [](const T& t, int x, int y, int z) { return t->GetPixel(x, y, z); })
        .Method("SetPixel", [](const T& t, int x, int y, const Color& c) { t->SetPixel(x, y, c); })
        .Method("SetPixel", [](const T& t, int x, int y, int z, const Color& c) { t->SetPixel(x, y, z, c); })
        .Operator("__eq", [](const T& a, const T& b) { return a.object == b.object; });
    // A tag type for a table of static functions. GetTemporary declares TexturePtr as its return
    // type, so the render texture is converted to the base pointer and a script uses it through
    // the Texture members above. ReleaseTemporary converts back with AsRenderTexture, which throws
    // for a texture that is not a render target.
    struct RenderTextures {};
    ClassBuilder<RenderTextures>(registry, "RenderTexture")
        .StaticFunction("GetTemporary", [](int width, int height) -> TexturePtr { return RenderTexture::GetTemporary(width, height); })
        .StaticFunction("GetTemporary", [](int width, int height, int depthBits) -> TexturePtr {
            return RenderTexture::GetTemporary(width, height, depthBits);
        })
        .StaticFunction("ReleaseTemporary", [](const TexturePtr& texture) { RenderTexture::ReleaseTemporary(AsRenderTexture(texture)); });
}

// `material` (and `materials`) make the renderer's own copies on first read, so that a change stays on this
// renderer; `sharedMaterial` is the material every renderer using it sees.
void BindRenderers(bind::BindingRegistry& registry) {
    // Reading material calls GetMaterial first for its effect: once the renderer has its own copy,
    // SharedMaterial returns the shared pointer to that copy, which is the form scripts need.
    // Swapping the two calls would hand out the material from before the copy. If GetMaterial
    // gives null, so does the property. Both own-copy getters take a non-const Renderer because
    // reading them can change it.
    ClassBuilder<Renderer>(registry, "Renderer")
        .Base<Component>()
        .Property("sharedMaterial", [](const Renderer& r) { return r.SharedMaterial(); },
                  [](Renderer& r, const MaterialPtr& m) { r.SetSharedMaterial(m); })
        .Property("sharedMaterials", [](const Renderer& r) { return r.SharedMaterials(); },
                  [](Renderer& r, std::vector<MaterialPtr> materials) { r.SetSharedMaterials(std::move(materials)); })
        .Property("material", [](Renderer& r) { return r.GetMaterial() ? r.SharedMaterial() : nullptr; })
        .Property("materials", [](Renderer& r) { return r.GetMaterials(); });
    // These kinds add no members; they take Renderer's, and through it Component's. Renderer is
    // bound just above them, so keep it first.
    ClassBuilder<MeshRenderer>(registry, "MeshRenderer").Base<Renderer>();
    ClassBuilder<SkinnedMeshRenderer>(registry, "SkinnedMeshRenderer").Base<Renderer>();
    ClassBuilder<TrailRenderer>(registry, "TrailRenderer").Base<Renderer>();
    ClassBuilder<LineRenderer>(registry, "LineRenderer").Base<Renderer>();
}

// Getters that need no conversion are given as member function pointers. The targetTexture getter
// is a lambda because it must return the base TexturePtr, and its setter goes through
// AsRenderTexture, so an ordinary texture throws while null is passed on to the camera. The static
// main property and pixelRect have no setter.
void BindCameraAndScreen(bind::BindingRegistry& registry) {
    ClassBuilder<Camera>(registry, "Camera")
        .Base<Component>()
        .StaticProperty("main", [] { return Camera::Main(); })
        .Property("fieldOfView", &Camera::FieldOfView, [](Camera& c, float v) { c.SetFieldOfView(v); })
        .Property("nearClipPlane", &Camera::NearClipPlane, [](Camera& c, float v) { c.SetNearClipPlane(v); })
        .Property("farClipPlane", &Camera::FarClipPlane, [](Camera& c, float v) { c.SetFarClipPlane(v); })
        .Property("orthographic", &Camera::Orthographic, [](Camera& c, bool v) { c.SetOrthographic(v); })
        .Property("orthographicSize", &Camera::OrthographicSize, [](Camera& c, float v) { c.SetOrthographicSize(v); })
        .Property("aspect", &Camera::Aspect, [](Camera& c, float v) { c.SetAspect(v); })
        .Property("depth", &Camera::Depth, [](Camera& c, float v) { c.SetDepth(v); })
        .Property("rect", [](const Camera& c) { return c.ViewportRect(); }, [](Camera& c, const Rect& r) { c.SetViewportRect(r); })
        .Property("pixelRect", &Camera::PixelRect)
        .Property("backgroundColor", &Camera::BackgroundColor, [](Camera& c, const Color& v) { c.SetBackgroundColor(v); })
        .Property("targetTexture", [](const Camera& c) -> TexturePtr { return c.TargetTexture(); },
                  [](Camera& c, const TexturePtr& t) { c.SetTargetTexture(AsRenderTexture(t)); })
        .Method("WorldToScreenPoint", [](const Camera& c, const Vector3& p) { return c.WorldToScreenPoint(p); })
        .Method("ScreenToWorldPoint", [](const Camera& c, const Vector3& p) { return c.ScreenToWorldPoint(p); })
        .Method("WorldToViewportPoint", [](const Camera& c, const Vector3& p) { return c.WorldToViewportPoint(p); })
        .Method("ViewportToWorldPoint", [](const Camera& c, const Vector3& p) { return c.ViewportToWorldPoint(p); })
        .Method("ScreenToViewportPoint", [](const Camera& c, const Vector3& p) { return c.ScreenToViewportPoint(p); })
        .Method("ViewportToScreenPoint", [](const Camera& c, const Vector3& p) { return c.ViewportToScreenPoint(p); })
        .Method("Render", [](Camera& c) { c.Render(); });
    // An empty tag type, since the Screen table has static members alone and scripts never hold an
    // instance.
    struct ScreenTable {};
    // The reference return type keeps the accessors working on the engine's own Screen; returning
    // by value would make SetSafeArea and SetResolution act on a copy. Each accessor copies this
    // lambda and runs it on every call.
    const auto screen = []() -> Screen& { return Engine::Get().GetScreen(); };
    // Width, height and fullScreen are read-only because they change together through
    // SetResolution; safeArea can be assigned directly.
    ClassBuilder<ScreenTable>(registry, "Screen")
        .StaticProperty("width", [screen] { return screen().Width(); })
        .StaticProperty("height", [screen] { return screen().Height(); })
        .StaticProperty("fullScreen", [screen] { return screen().FullScreen(); })
        .StaticProperty("dpi", [screen] { return screen().Dpi(); })
        .StaticProperty("safeArea", [screen] { return screen().SafeArea(); },
                        [screen](const Rect& area) { screen().SetSafeArea(area); })
        .StaticFunction("SetResolution", [screen](int width, int height, bool fullScreen) {
            // SetResolution reports a refused size by returning false, which a script could easily
            // ignore, so it becomes an exception. For a refused 0 by 720 the message reads "a
            // screen of 0 x 720 has no pixels".
            if (!screen().SetResolution(width, height, fullScreen)) {
                throw std::invalid_argument("a screen of " + std::to_string(width) + " x " + std::to_string(height) +
                                            " has no pixels");
            }
        });
}

}  // namespace

// Expects Component to be in the registry already, because Renderer and Camera name it as their
// base; BindEngine sees to that by binding Component first and calling this last.
void BindRendering(bind::BindingRegistry& registry) {
    // Scripts add renderers and cameras by type name.
    RegisterRenderComponents();
    // The binders share nothing but the registry. A new rendering class that derives from one of
    // these should be bound after its base, as the renderer kinds are.
    BindShaders(registry);
    BindMaterials(registry);
    BindTextures(registry);
    BindRenderers(registry);
    BindCameraAndScreen(registry);
}

}  // namespace eng
