#include "src/render/RenderBindings.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/core/Engine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/ScriptBindings.h"
#include "src/render/Adapt.h"
#include "src/render/AudioMixerScript.h"
#include "src/render/AutoSetGameQuality.h"
#include "src/render/BgBlurEffect.h"
#include "src/render/Bloom.h"
#include "src/render/BloomRenderer.h"
#include "src/render/BlurBGFade.h"
#include "src/render/CameraAdapt.h"
#include "src/render/FogWithDepthTexture.h"
#include "src/render/HollowMaskEffect.h"
#include "src/render/MLPEColorGrading3DLUT.h"
#include "src/render/PassThroughEffect.h"
#include "src/render/PrefabLightmapData.h"
#include "src/render/RawImageAdapt.h"
#include "src/render/RenderEffectComponents.h"
#include "src/render/RenderTextureCamera.h"
#include "src/render/RotationDistortEffect.h"
#include "src/render/ShaderGlobal.h"
#include "src/render/SkyLight.h"
#include "src/render/UICameraAdapt.h"
#include "src/render/WaterWaveEffect.h"

namespace thimbra {
namespace {

using eng::bind::ClassBuilder;
using eng::bind::Shared;
using MaterialPtr = std::shared_ptr<eng::Material>;
using TexturePtr = std::shared_ptr<eng::Texture>;

eng::RenderSystem& Render() { return eng::RenderSystem::Of(eng::Engine::Get()); }

const eng::Shader& ShaderNamed(const std::string& name) {
    const eng::Shader* shader = eng::Shader::Find(name);
    if (!shader) throw std::invalid_argument("no shader is registered as '" + name + "'");
    return *shader;
}

// Where scripts hand a texture that must be a render target.
std::shared_ptr<eng::RenderTexture> AsRenderTexture(const TexturePtr& texture) {
    auto target = std::dynamic_pointer_cast<eng::RenderTexture>(texture);
    if (texture && !target) throw std::invalid_argument("the texture '" + texture->Name() + "' is not a render texture");
    return target;
}

void BindValues(eng::bind::BindingRegistry& registry) {
    ClassBuilder<eng::AnimationCurve>(registry, "AnimationCurve")
        .Constructor([] { return eng::AnimationCurve(); })
        .StaticFunction("Linear", &eng::AnimationCurve::Linear)
        .StaticFunction("EaseInOut", &eng::AnimationCurve::EaseInOut)
        .Method("Evaluate", &eng::AnimationCurve::Evaluate)
        .Method("AddKey", [](eng::AnimationCurve& curve, float time, float value) { return curve.AddKey({time, value, 0, 0}); })
        .Method("AddKey", [](eng::AnimationCurve& curve, float time, float value, float inTangent, float outTangent) {
            return curve.AddKey({time, value, inTangent, outTangent});
        })
        .Property("length", [](const eng::AnimationCurve& curve) { return int(curve.Keys().size()); });
}

void BindShadersAndMaterials(eng::bind::BindingRegistry& registry) {
    ClassBuilder<eng::Shader>(registry, "Shader")
        .StaticFunction("Find", [](const std::string& name) { return eng::Shader::Find(name); })
        .StaticFunction("PropertyToID", [](const std::string& name) { return eng::Shader::PropertyToId(name); })
        .StaticFunction("SetGlobalFloat", [](const std::string& name, float value) { Render().Globals().SetFloat(name, value); })
        .StaticFunction("GetGlobalFloat", [](const std::string& name) { return Render().Globals().GetFloat(name); })
        .StaticFunction("SetGlobalVector", [](const std::string& name, const eng::Vector4& v) { Render().Globals().SetVector(name, v); })
        .StaticFunction("GetGlobalVector", [](const std::string& name) { return Render().Globals().GetVector(name); })
        .Property("name", [](const eng::Shader& shader) { return shader.Name(); })
        .Property("isSupported", [](const eng::Shader& shader) { return shader.IsSupported(); })
        .Property("passCount", [](const eng::Shader& shader) { return shader.PassCount(); });
    using M = Shared<eng::Material>;
    ClassBuilder<M>(registry, "Material")
        .Constructor([](const std::string& shaderName) { return std::make_shared<eng::Material>(ShaderNamed(shaderName)); })
        .Constructor([](const eng::Shader& shader) { return std::make_shared<eng::Material>(shader); })
        .Constructor([](const M& other) { return std::make_shared<eng::Material>(*other); })
        .Property("name", [](const M& m) { return m->Name(); }, [](const M& m, std::string name) { m->SetName(std::move(name)); })
        .Property("shader", [](const M& m) { return &m->GetShader(); }, [](const M& m, const eng::Shader& s) { m->SetShader(s); })
        .Method("HasProperty", [](const M& m, const std::string& name) { return m->HasProperty(name); })
        .Method("SetFloat", [](const M& m, const std::string& name, float value) { m->SetFloat(name, value); })
        .Method("GetFloat", [](const M& m, const std::string& name) { return m->GetFloat(name); })
        .Method("SetInt", [](const M& m, const std::string& name, int value) { m->SetFloat(name, float(value)); })
        .Method("SetVector", [](const M& m, const std::string& name, const eng::Vector4& v) { m->SetVector(name, v); })
        .Method("GetVector", [](const M& m, const std::string& name) { return m->GetVector(name); })
        .Method("SetColor", [](const M& m, const std::string& name, const eng::Color& c) { m->SetColor(name, c); })
        .Method("GetColor", [](const M& m, const std::string& name) { return m->GetColor(name); })
        .Method("SetTexture", [](const M& m, const std::string& name, const TexturePtr& t) { m->SetTexture(name, t); })
        .Method("GetTexture", [](const M& m, const std::string& name) { return m->GetTexture(name); })
        .Method("EnableKeyword", [](const M& m, const std::string& keyword) { m->EnableKeyword(keyword); })
        .Method("DisableKeyword", [](const M& m, const std::string& keyword) { m->DisableKeyword(keyword); })
        .Method("IsKeywordEnabled", [](const M& m, const std::string& keyword) { return m->IsKeywordEnabled(keyword); })
        .Operator("__eq", [](const M& a, const M& b) { return a.object == b.object; });
}

void BindTextures(eng::bind::BindingRegistry& registry) {
    using T = Shared<eng::Texture>;
    ClassBuilder<T>(registry, "Texture")
        .Constructor([](const std::string& name, int width, int height) { return std::make_shared<eng::Texture>(name, width, height); })
        .Constructor([](const std::string& name, int width, int height, int depth) {
            return std::make_shared<eng::Texture>(name, width, height, depth);
        })
        .StaticFunction("Find", [](const std::string& name) { return eng::TextureLibrary::Instance().Find(name); })
        .Property("name", [](const T& t) { return t->Name(); })
        .Property("width", [](const T& t) { return t->Width(); })
        .Property("height", [](const T& t) { return t->Height(); })
        .Property("depth", [](const T& t) { return t->Depth(); })
        .Property("isRenderTexture", [](const T& t) { return dynamic_cast<const eng::RenderTexture*>(t.object.get()) != nullptr; })
        .Method("GetPixel", [](const T& t, int x, int y) { return t->GetPixel(x, y); })
        .Method("GetPixel", [](const T& t, int x, int y, int z) { return t->GetPixel(x, y, z); })
        .Method("SetPixel", [](const T& t, int x, int y, const eng::Color& c) { t->SetPixel(x, y, c); })
        .Method("SetPixel", [](const T& t, int x, int y, int z, const eng::Color& c) { t->SetPixel(x, y, z, c); })
        .Operator("__eq", [](const T& a, const T& b) { return a.object == b.object; });
    struct RenderTextures {};
    ClassBuilder<RenderTextures>(registry, "RenderTexture")
        .StaticFunction("GetTemporary", [](int width, int height) -> TexturePtr { return eng::RenderTexture::GetTemporary(width, height); })
        .StaticFunction("GetTemporary", [](int width, int height, int depthBits) -> TexturePtr {
            return eng::RenderTexture::GetTemporary(width, height, depthBits);
        })
        .StaticFunction("ReleaseTemporary", [](const TexturePtr& texture) { eng::RenderTexture::ReleaseTemporary(AsRenderTexture(texture)); });
}

void BindCameraAndScreen(eng::bind::BindingRegistry& registry) {
    using eng::Camera;
    ClassBuilder<Camera>(registry, "Camera")
        .Base<eng::Component>()
        .StaticProperty("main", [] { return Camera::Main(); })
        .Property("fieldOfView", &Camera::FieldOfView, [](Camera& c, float v) { c.SetFieldOfView(v); })
        .Property("nearClipPlane", &Camera::NearClipPlane, [](Camera& c, float v) { c.SetNearClipPlane(v); })
        .Property("farClipPlane", &Camera::FarClipPlane, [](Camera& c, float v) { c.SetFarClipPlane(v); })
        .Property("orthographic", &Camera::Orthographic, [](Camera& c, bool v) { c.SetOrthographic(v); })
        .Property("orthographicSize", &Camera::OrthographicSize, [](Camera& c, float v) { c.SetOrthographicSize(v); })
        .Property("aspect", &Camera::Aspect, [](Camera& c, float v) { c.SetAspect(v); })
        .Property("depth", &Camera::Depth, [](Camera& c, float v) { c.SetDepth(v); })
        .Property("rect", [](const Camera& c) { return c.ViewportRect(); }, [](Camera& c, const eng::Rect& r) { c.SetViewportRect(r); })
        .Property("pixelRect", &Camera::PixelRect)
        .Property("backgroundColor", &Camera::BackgroundColor, [](Camera& c, const eng::Color& v) { c.SetBackgroundColor(v); })
        .Property("targetTexture", [](const Camera& c) -> TexturePtr { return c.TargetTexture(); },
                  [](Camera& c, const TexturePtr& t) { c.SetTargetTexture(AsRenderTexture(t)); })
        .Method("WorldToScreenPoint", [](const Camera& c, const eng::Vector3& p) { return c.WorldToScreenPoint(p); })
        .Method("ScreenToWorldPoint", [](const Camera& c, const eng::Vector3& p) { return c.ScreenToWorldPoint(p); })
        .Method("WorldToViewportPoint", [](const Camera& c, const eng::Vector3& p) { return c.WorldToViewportPoint(p); })
        .Method("ViewportToWorldPoint", [](const Camera& c, const eng::Vector3& p) { return c.ViewportToWorldPoint(p); })
        .Method("ScreenToViewportPoint", [](const Camera& c, const eng::Vector3& p) { return c.ScreenToViewportPoint(p); })
        .Method("ViewportToScreenPoint", [](const Camera& c, const eng::Vector3& p) { return c.ViewportToScreenPoint(p); })
        .Method("Render", [](Camera& c) { c.Render(); });
    struct Screen {};
    const auto screen = []() -> eng::Screen& { return eng::Engine::Get().GetScreen(); };
    ClassBuilder<Screen>(registry, "Screen")
        .StaticProperty("width", [screen] { return screen().Width(); })
        .StaticProperty("height", [screen] { return screen().Height(); })
        .StaticProperty("fullScreen", [screen] { return screen().FullScreen(); })
        .StaticProperty("dpi", [screen] { return screen().Dpi(); })
        .StaticProperty("safeArea", [screen] { return screen().SafeArea(); },
                        [screen](const eng::Rect& area) { screen().SetSafeArea(area); })
        .StaticFunction("SetResolution", [screen](int width, int height, bool fullScreen) {
            if (!screen().SetResolution(width, height, fullScreen)) {
                throw std::invalid_argument("a screen of " + std::to_string(width) + " x " + std::to_string(height) +
                                            " has no pixels");
            }
        });
    ClassBuilder<eng::AudioMixer>(registry, "AudioMixer")
        .Property("name", [](const eng::AudioMixer& m) { return m.Name(); })
        .Method("SetFloat", [](eng::AudioMixer& m, const std::string& name, float value) { return m.SetFloat(name, value); })
        .Method("GetFloat", [](eng::AudioMixer& m, const std::string& name) { return m.GetFloat(name); })
        .Method("ClearFloat", [](eng::AudioMixer& m, const std::string& name) { m.ClearFloat(name); });
}

void BindEffectBases(eng::bind::BindingRegistry& registry) {
    ClassBuilder<eng::PostEffect>(registry, "PostEffect").Base<eng::Component>();
    ClassBuilder<PostEffectsBase>(registry, "PostEffectsBase")
        .Base<eng::PostEffect>()
        .Method("CheckResources", &PostEffectsBase::CheckResources)
        .Method("CheckSupport", &PostEffectsBase::CheckSupport)
        .Method("NotSupported", &PostEffectsBase::NotSupported)
        .StaticFunction("CheckShaderAndCreateMaterial", &PostEffectsBase::CheckShaderAndCreateMaterial);
    using ML = MLPostEffectsBase;
    ClassBuilder<ML>(registry, "MLPostEffectsBase")
        .Base<eng::PostEffect>()
        .Field("supportHDRTextures", &ML::supportHDRTextures)
        .Field("supportDX11", &ML::supportDX11)
        .Field("isSupported", &ML::isSupported)
        .Property("graphicsTier", [](const ML& e) { return int(e.graphicsTier); })
        .Method("CheckSupport", [](ML& e) { return e.CheckSupport(); })
        .Method("CheckSupport", [](ML& e, bool needDepth) { return e.CheckSupport(needDepth); })
        .Method("GetCamera", &ML::GetCamera)
        .StaticFunction("LoadShaderLikeML", &ML::LoadShaderLikeML)
        .Method("CheckShaderAndCreateMaterial", &ML::CheckShaderAndCreateMaterial)
        .Method("NotSupported", &ML::NotSupported);
    using G = MLPEColorGrading3DLUT;
    ClassBuilder<G>(registry, "MLPEColorGrading3DLUT")
        .Base<ML>()
        .Field("lutTex", &G::lutTex)
        .Field("lutAmount", &G::lutAmount)
        .Field("updateParams", &G::updateParams)
        .Property("converted3DLut", [](const G& g) { return g.converted3DLut(); })
        .Property("mainMaterial", [](const G& g) { return g.mainMaterial; })
        .Method("Init", &G::Init)
        .Method("Convert", &G::Convert)
        .StaticFunction("ValidDimensions", [](const TexturePtr& strip) { return G::ValidDimensions(strip.get()); })
        .Method("SetIdentityLut", &G::SetIdentityLut)
        .Method("UpdateShaderValues", &G::UpdateShaderValues)
        .Method("Clear3DLut", &G::Clear3DLut);
}

void BindTransitions(eng::bind::BindingRegistry& registry) {
    using P = PassThroughEffect;
    ClassBuilder<P>(registry, "PassThroughEffect")
        .Base<PostEffectsBase>()
        .Method("Play", &P::Play)
        .Field("distortFactor", &P::distortFactor)
        .Field("distortCenter", &P::distortCenter)
        .Field("NoiseTexture", &P::NoiseTexture)
        .Field("distortStrength", &P::distortStrength)
        .Field("maskTopRate", &P::maskTopRate)
        .Field("maskBottomRate", &P::maskBottomRate)
        .Field("passThoughTime", &P::passThoughTime)
        .Field("scaleCurveFactor", &P::scaleCurveFactor)
        .Field("scaleCurve", &P::scaleCurve)
        .Field("distortCurveFactor", &P::distortCurveFactor)
        .Field("distortCurve", &P::distortCurve)
        .Field("maskRateFactor", &P::maskRateFactor)
        .Field("maskTopRateCurve", &P::maskTopRateCurve)
        .Field("maskBottomRateCurve", &P::maskBottomRateCurve)
        .Field("material", &P::material);
    using R = RotationDistortEffect;
    ClassBuilder<R>(registry, "RotationDistortEffect")
        .Base<PostEffectsBase>()
        .Method("StartPassThoughEffect", &R::StartPassThoughEffect)
        .Field("distortFactor", &R::distortFactor)
        .Field("distortCenter", &R::distortCenter)
        .Field("NoiseTexture", &R::NoiseTexture)
        .Field("distortStrength", &R::distortStrength)
        .Field("material", &R::material)
        .Field("passThoughTime", &R::passThoughTime)
        .Field("rotationCurveFactor", &R::rotationCurveFactor)
        .Field("rotationCurve", &R::rotationCurve)
        .Field("distortCurveFactor", &R::distortCurveFactor)
        .Field("distortCurve", &R::distortCurve);
    using W = WaterWaveEffect;
    ClassBuilder<W>(registry, "WaterWaveEffect")
        .Base<PostEffectsBase>()
        .Method("Play", &W::Play)
        .Method("PlayRoar", &W::PlayRoar)
        .Method("PlayAtWorldPoint", &W::PlayAtWorldPoint)
        .Method("PlayRoarAtWorldPoint", &W::PlayRoarAtWorldPoint)
        .Field("distanceFactor", &W::distanceFactor)
        .Field("timeFactor", &W::timeFactor)
        .Field("totalFactor", &W::totalFactor)
        .Field("waveWidth", &W::waveWidth)
        .Field("waveSpeed", &W::waveSpeed)
        .Field("roarDistanceFactor", &W::roarDistanceFactor)
        .Field("roarTimeFactor", &W::roarTimeFactor)
        .Field("roarTotalFactor", &W::roarTotalFactor)
        .Field("roarWaveWidth", &W::roarWaveWidth)
        .Field("roarWaveSpeed", &W::roarWaveSpeed)
        .Field("material", &W::material);
    using H = HollowMaskEffect;
    ClassBuilder<H>(registry, "HollowMaskEffect")
        .Base<eng::Component>()
        .Method("Play", &H::Play)
        .Method("Play", [](H& h, const eng::Vector3& point, float time) { h.Play({point.x, point.y}, time); })
        .Method("PlayHollowClose", &H::PlayHollowClose)
        .Method("PlayHollowClose", [](H& h, const eng::Vector3& point, float time) { h.PlayHollowClose({point.x, point.y}, time); })
        .Method("ReversePlay", &H::ReversePlay)
        .Method("TestPlay", &H::TestPlay)
        .Field("totalTime", &H::totalTime)
        .Field("hollowRadiusFactor", &H::hollowRadiusFactor)
        .Field("hollowRadiusCurve", &H::hollowRadiusCurve)
        .Field("blendWidthFactor", &H::blendWidthFactor)
        .Field("blendWidthCurve", &H::blendWidthCurve);
    using B = BgBlurEffect;
    ClassBuilder<B>(registry, "BgBlurEffect")
        .Base<eng::PostEffect>()
        .StaticFunction("ApplyEffect", &B::ApplyEffect)
        .StaticFunction("StopBgBlurEffect", &B::StopBgBlurEffect)
        .StaticProperty("Instance", [] { return B::Instance(); })
        .Method("Init", &B::Init)
        .Field("m_material", &B::m_material)
        .Field("m_mainCamera", &B::m_mainCamera)
        .Field("iterations", &B::iterations)
        .Field("blurSpread", &B::blurSpread)
        .Field("downSample", &B::downSample);
    ClassBuilder<BlurBGFade>(registry, "BlurBGFade").Base<eng::Component>().Property("targetSize", &BlurBGFade::TargetSize);
}

void BindFixedPasses(eng::bind::BindingRegistry& registry) {
    ClassBuilder<SkyLight>(registry, "SkyLight").Base<PostEffectsBase>().Field("SkyLightMaterial", &SkyLight::SkyLightMaterial);
    ClassBuilder<Bloom>(registry, "Bloom").Base<eng::PostEffect>().Field("BloomMaterial", &Bloom::BloomMaterial);
    ClassBuilder<BloomRenderer>(registry, "BloomRenderer")
        .Base<eng::Component>()
        .Field("mainCamera", &BloomRenderer::mainCamera)
        .Property("renderBloomTexShader", [](const BloomRenderer& b) { return b.renderBloomTexShader; },
                  [](BloomRenderer& b, const eng::Shader* shader) { b.renderBloomTexShader = shader; });
    using F = FogWithDepthTexture;
    ClassBuilder<F>(registry, "FogWithDepthTexture")
        .Base<PostEffectsBase>()
        .Property("fogShader", [](const F& f) { return f.fogShader; }, [](F& f, const eng::Shader* shader) { f.fogShader = shader; })
        .Field("fogDensity", &F::fogDensity)
        .Field("fogColor", &F::fogColor)
        .Field("fogStart", &F::fogStart)
        .Field("fogEnd", &F::fogEnd);
}

void BindQuality(eng::bind::BindingRegistry& registry) {
    using Q = AutoSetGameQuality;
    ClassBuilder<Q>(registry, "AutoSetGameQuality")
        .Base<eng::Component>()
        .Method("StartCalc", &Q::StartCalc)
        .Method("CalcQualityLevel", &Q::CalcQualityLevel)
        .Method("SetQualityLevel", &Q::SetQualityLevel)
        .Method("GetQualityLevel", &Q::GetQualityLevel)
        .Method("SetResolution", &Q::SetResolution)
        .StaticEvent("OnLostFocusEvent", Q::OnLostFocusEvent)
        .StaticProperty("MAX_WIDTH", [] { return Q::MAX_WIDTH; }, [](float width) { Q::MAX_WIDTH = width; })
        .StaticProperty("MIN_WIDTH", [] { return Q::MIN_WIDTH; }, [](float width) { Q::MIN_WIDTH = width; })
        .Constant("fpsArrayLen", Q::fpsArrayLen)
        .Constant("calcFPSNum", Q::calcFPSNum);
}

void BindAdaptation(eng::bind::BindingRegistry& registry) {
    ClassBuilder<Adapt>(registry, "Adapt")
        .StaticProperty("DevWidth", &Adapt::DevWidth, &Adapt::SetDevWidth)
        .StaticProperty("DevHeight", &Adapt::DevHeight, &Adapt::SetDevHeight)
        .StaticProperty("ScreenWidth", &Adapt::ScreenWidth, &Adapt::SetScreenWidth)
        .StaticProperty("ScreenHeight", &Adapt::ScreenHeight, &Adapt::SetScreenHeight)
        .StaticProperty("ScreenRate", &Adapt::ScreenRate, &Adapt::SetScreenRate)
        .StaticProperty("DevRate", &Adapt::DevRate)
        .StaticProperty("WidthBlackAdapt", &Adapt::WidthBlackAdapt)
        .StaticProperty("CameraRectHeightRate", &Adapt::CameraRectHeightRate, &Adapt::SetCameraRectHeightRate)
        .StaticProperty("CameraRectWidthRate", &Adapt::CameraRectWidthRate, &Adapt::SetCameraRectWidthRate)
        .StaticProperty("SafeAreaY", &Adapt::SafeAreaY, &Adapt::SetSafeAreaY);
    ClassBuilder<CameraAdapt>(registry, "CameraAdapt").Base<eng::Component>().Property("adapted", &CameraAdapt::Adapted);
    ClassBuilder<UICameraAdapt>(registry, "UICameraAdapt").Base<eng::Component>();
    ClassBuilder<RawImageAdapt>(registry, "RawImageAdapt").Base<eng::Component>();
    using RT = RenderTextureCamera;
    ClassBuilder<RT>(registry, "RenderTextureCamera")
        .Base<eng::Component>()
        .Field("fov", &RT::fov)
        .Event("OnResize", &RT::OnResize)
        .Method("GenRenderTexture", &RT::GenRenderTexture)
        .Method("GetScreenHeight", &RT::GetScreenHeight)
        .Property("RenderTexture", [](const RT& camera) -> TexturePtr { return camera.RenderTexture(); });
    ClassBuilder<ShaderGlobal>(registry, "ShaderGlobal").Base<eng::Component>();
    ClassBuilder<AudioMixerScript>(registry, "AudioMixerScript")
        .Base<eng::Component>()
        .Property("mixer", [](const AudioMixerScript& s) { return s.mixer; }, [](AudioMixerScript& s, eng::AudioMixer* m) { s.mixer = m; })
        .Method("Init", &AudioMixerScript::Init)
        .Method("SetBGMOn", &AudioMixerScript::SetBGMOn)
        .Method("SetAudioOn", &AudioMixerScript::SetAudioOn);
    ClassBuilder<PrefabLightmapData>(registry, "PrefabLightmapData").Base<eng::Component>();
}

}  // namespace

void BindRenderScripts(eng::bind::BindingRegistry& registry) {
    BindValues(registry);
    BindShadersAndMaterials(registry);
    BindTextures(registry);
    BindCameraAndScreen(registry);
    BindEffectBases(registry);
    BindTransitions(registry);
    BindFixedPasses(registry);
    BindQuality(registry);
    BindAdaptation(registry);
}

void AddRenderScriptBindings() {
    eng::AddEngineScriptBindings();
    RegisterRenderEffects();
    eng::bind::ScriptBindings::Add("render", BindRenderScripts);
}

}  // namespace thimbra
