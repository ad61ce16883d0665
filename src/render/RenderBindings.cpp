/*
 * Publishes the render classes to scripts: each is described to the registry by its script name,
 * its base and the members scripts may reach. AddRenderScriptBindings is the entry point; it
 * queues BindRenderScripts, which runs the group functions one after another. The quoted names are
 * what scripts use, so changing one breaks the scripts that mention it even though the C++ still
 * compiles. Lambdas stand in where a member can't be bound directly, for example for overloads,
 * default arguments, pointer conversions or read-only access.
 */
#include "src/render/RenderBindings.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/core/Engine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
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
using TexturePtr = std::shared_ptr<eng::Texture>;

void BindValues(eng::bind::BindingRegistry& registry) {
    // The short AddKey fills both tangents with 0, so AddKey(0.5, 2) makes a key of value 2 at
    // time 0.5 that the curve passes flat. The longer one takes the slopes from the script.
    ClassBuilder<eng::AnimationCurve>(registry, "AnimationCurve")
        .Constructor([] { return eng::AnimationCurve(); })
        .StaticFunction("Linear", &eng::AnimationCurve::Linear)
        .StaticFunction("EaseInOut", &eng::AnimationCurve::EaseInOut)
        .Method("Evaluate", &eng::AnimationCurve::Evaluate)
        .Method("AddKey", [](eng::AnimationCurve& curve, float time, float value) { return curve.AddKey({time, value, 0, 0}); })
        .Method("AddKey", [](eng::AnimationCurve& curve, float time, float value, float inTangent, float outTangent) {
            // The braces fill the key by position: time, value, incoming tangent, outgoing
            // tangent. Swapping two would still compile, as all are floats.
            return curve.AddKey({time, value, inTangent, outTangent});
        })
        .Property("length", [](const eng::AnimationCurve& curve) { return int(curve.Keys().size()); });
}

void BindAudioMixer(eng::bind::BindingRegistry& registry) {
    // SetFloat and GetFloat hand the mixer's result back to the script, while ClearFloat returns
    // nothing.
    ClassBuilder<eng::AudioMixer>(registry, "AudioMixer")
        .Property("name", [](const eng::AudioMixer& m) { return m.Name(); })
        .Method("SetFloat", [](eng::AudioMixer& m, const std::string& name, float value) { return m.SetFloat(name, value); })
        .Method("GetFloat", [](eng::AudioMixer& m, const std::string& name) { return m.GetFloat(name); })
        .Method("ClearFloat", [](eng::AudioMixer& m, const std::string& name) { m.ClearFloat(name); });
}

// The bases come before the classes that build on them: PostEffect, then the two families derived
// from it, then the colour grading. Scripts reach inherited members through these Base links, so a
// method bound on a base isn't repeated below.
void BindEffectBases(eng::bind::BindingRegistry& registry) {
    ClassBuilder<eng::PostEffect>(registry, "PostEffect").Base<eng::Component>();
    // CheckShaderAndCreateMaterial is a static function here but an instance method on
    // MLPostEffectsBase, because that version may disable the effect and puts its name in the
    // messages. Scripts must call the two differently.
    ClassBuilder<PostEffectsBase>(registry, "PostEffectsBase")
        .Base<eng::PostEffect>()
        .Method("CheckResources", &PostEffectsBase::CheckResources)
        .Method("CheckSupport", &PostEffectsBase::CheckSupport)
        .Method("NotSupported", &PostEffectsBase::NotSupported)
        .StaticFunction("CheckShaderAndCreateMaterial", &PostEffectsBase::CheckShaderAndCreateMaterial);
    using ML = MLPostEffectsBase;
    // CheckSupport is bound twice because a default argument isn't part of a function's type: a
    // pointer to the method would demand needDepth on each call. The tier is a scoped enum, so it
    // is cast to int for scripts and offered with a getter only.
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
    // The table and the material have getters only, so scripts replace the table through Convert,
    // SetIdentityLut or Clear3DLut. ValidDimensions wants a raw pointer, which the lambda takes
    // from the shared one; an empty one becomes null. A strip 256 wide has to be 16 high, the
    // square root of its width.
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
    // During a run, Play's routine overwrites distortFactor, distortStrength and both mask rates,
    // so values a script sets there don't last. To shape a run, scripts set the curves and their
    // factors instead. distortCurveFactor starts at 0, which keeps the strength at 0 whatever
    // distortCurve holds until a script raises it.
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
    // The start method is called StartPassThoughEffect here, not Play as on PassThroughEffect, so
    // scripts can't treat the two transitions alike. The spelling is part of the script name.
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
    // The five plain wave values each have a counterpart with the roar prefix, and both sets are
    // writable. A script that tunes one set leaves the other as it was.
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
    // The second form of Play and of PlayHollowClose accepts a three-dimensional point and drops
    // z, so (3, 4, 10) is passed on as (3, 4). The base is Component, not PostEffect, so the class
    // shares none of the effect checks bound above.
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
    // ApplyEffect and StopBgBlurEffect are called on the class, without an object in hand.
    // Instance has no setter, so scripts can read the current one but not replace it. The base is
    // PostEffect itself, so CheckResources and its companions aren't available on it.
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
    // SkyLight inherits the support checks of PostEffectsBase, whereas Bloom below sits directly
    // on PostEffect and offers scripts only its material.
    ClassBuilder<SkyLight>(registry, "SkyLight").Base<PostEffectsBase>().Field("SkyLightMaterial", &SkyLight::SkyLightMaterial);
    ClassBuilder<Bloom>(registry, "Bloom").Base<eng::PostEffect>().Field("BloomMaterial", &Bloom::BloomMaterial);
    // The shader is exposed through a getter and setter pair that copies a raw pointer. Setting it
    // takes no ownership, so the shader has to outlive its use here. The fog shader below and the
    // audio mixer in BindAdaptation follow the same pattern.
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
    // MAX_WIDTH and MIN_WIDTH are static, so a script's write counts for every instance at once.
    // The two array and sample counts are bound as constants and can't be assigned from scripts.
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
    // Everything on Adapt is static, so scripts change one shared set of screen values. DevRate
    // and WidthBlackAdapt have no setter. Timing matters when writing the others: RawImageAdapt
    // reads Adapt once, at creation, so a later change doesn't reach images that already exist.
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
    // Registered with a base and no members of its own: scripts get the type and what Component
    // offers. The same holds for RawImageAdapt, ShaderGlobal and PrefabLightmapData below, so a
    // new public member on any of them stays out of scripts' reach until it is bound here.
    ClassBuilder<UICameraAdapt>(registry, "UICameraAdapt").Base<eng::Component>();
    ClassBuilder<RawImageAdapt>(registry, "RawImageAdapt").Base<eng::Component>();
    using RT = RenderTextureCamera;
    // The lambda's explicit return type converts the render texture to a pointer to plain Texture,
    // the same type the other texture members use. Without it the binding would take on the
    // camera's own return type.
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
    // The renderer records and lightmap lists aren't bound. They are consumed in OnCreate, so
    // changing them afterwards would have no effect on the scene.
    ClassBuilder<PrefabLightmapData>(registry, "PrefabLightmapData").Base<eng::Component>();
}

}  // namespace

// BindEffectBases has to stay ahead of BindTransitions and BindFixedPasses if bases are to be
// registered before their derived classes. A new group function takes effect only once it is
// called from here.
void BindRenderScripts(eng::bind::BindingRegistry& registry) {
    BindValues(registry);
    BindAudioMixer(registry);
    BindEffectBases(registry);
    BindTransitions(registry);
    BindFixedPasses(registry);
    BindQuality(registry);
    BindAdaptation(registry);
}

// Queues the engine's own bindings first, since the classes here name engine types such as
// Component as their bases. BindRenderScripts is handed over as a function under the key "render"
// and isn't called at this point, so no render class is in a registry yet when this returns.
void AddRenderScriptBindings() {
    eng::AddEngineScriptBindings();
    RegisterRenderEffects();
    eng::bind::ScriptBindings::Add("render", BindRenderScripts);
}

}  // namespace thimbra
