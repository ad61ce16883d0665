/*
 * Publishes the screen effects and adaptation components to the component registry, so that
 * templates can create them by name and set their fields. A registration pairs each key that
 * templates write with the member it fills, or with a small setter where a name must first be
 * looked up, as for shaders and the audio mixer. RegisterRenderEffects runs the four group
 * functions once, after the engine's render components and the effects' shaders. The keys are a
 * contract with the template data: a member can be renamed here alone, a key only together with
 * the templates that use it.
 */
#include "src/render/RenderEffectComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "src/render/AudioMixerScript.h"
#include "src/render/AutoSetGameQuality.h"
#include "src/render/BgBlurEffect.h"
#include "src/render/Bloom.h"
#include "src/render/BloomRenderer.h"
#include "src/render/BlurBGFade.h"
#include "src/render/CameraAdapt.h"
#include "src/render/EffectShaders.h"
#include "src/render/FogWithDepthTexture.h"
#include "src/render/HollowMaskEffect.h"
#include "src/render/MLPEColorGrading3DLUT.h"
#include "src/render/PassThroughEffect.h"
#include "src/render/PrefabLightmapData.h"
#include "src/render/RawImageAdapt.h"
#include "src/render/RenderTextureCamera.h"
#include "src/render/RotationDistortEffect.h"
#include "src/render/ShaderGlobal.h"
#include "src/render/SkyLight.h"
#include "src/render/UICameraAdapt.h"
#include "src/render/WaterWaveEffect.h"

namespace thimbra {
namespace {

using eng::ComponentRegistry;
using MaterialPtr = std::shared_ptr<eng::Material>;
using TexturePtr = std::shared_ptr<eng::Texture>;

// A shader field names the shader; an unknown name leaves none (the effects log or fall back as they do).
template <class T>
void ShaderField(ComponentRegistry::Registration<T>& registration, const char* name, const eng::Shader* T::*member) {
    // The setter runs when a value is applied to an effect, not at registration, so the shader
    // must be registered by then. It assigns whatever Find returns, so an unknown name also
    // replaces a shader the effect already had. The member pointer is captured by value because
    // the setter outlives this call.
    registration.template Field<std::string>(name, [member](T& effect, const std::string& shaderName) {
        effect.*member = eng::Shader::Find(shaderName);
    });
}

void RegisterGrading() {
    // Kept in a named variable because ShaderField takes the registration by non-const reference,
    // which a temporary returned by Register could not bind to. The bloom renderer and the fog are
    // held the same way.
    auto grading = ComponentRegistry::Instance().Register<MLPEColorGrading3DLUT>("MLPEColorGrading3DLUT");
    grading.Field("lutTex", &MLPEColorGrading3DLUT::lutTex)
        .Field("lutAmount", &MLPEColorGrading3DLUT::lutAmount)
        .Field("updateParams", &MLPEColorGrading3DLUT::updateParams)
        .Field("mainMaterial", &MLPEColorGrading3DLUT::mainMaterial);
    ShaderField(grading, "mainShader", &MLPEColorGrading3DLUT::mainShader);
}

// Registers the effects that mostly play over time, with their durations, curves and curve
// factors. The value type of each field comes from the member pointer, so changing a member's type
// also changes what templates must supply. Keys repeat the members' spelling exactly,
// "passThoughTime" and "NoiseTexture" included.
void RegisterTransitions() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<PassThroughEffect>("PassThroughEffect")
        .Field("distortFactor", &PassThroughEffect::distortFactor)
        .Field("distortCenter", &PassThroughEffect::distortCenter)
        .Field("NoiseTexture", &PassThroughEffect::NoiseTexture)
        .Field("distortStrength", &PassThroughEffect::distortStrength)
        .Field("maskTopRate", &PassThroughEffect::maskTopRate)
        .Field("maskBottomRate", &PassThroughEffect::maskBottomRate)
        .Field("passThoughTime", &PassThroughEffect::passThoughTime)
        .Field("scaleCurveFactor", &PassThroughEffect::scaleCurveFactor)
        .Field("scaleCurve", &PassThroughEffect::scaleCurve)
        .Field("distortCurveFactor", &PassThroughEffect::distortCurveFactor)
        .Field("distortCurve", &PassThroughEffect::distortCurve)
        .Field("maskRateFactor", &PassThroughEffect::maskRateFactor)
        .Field("maskTopRateCurve", &PassThroughEffect::maskTopRateCurve)
        .Field("maskBottomRateCurve", &PassThroughEffect::maskBottomRateCurve)
        .Field("material", &PassThroughEffect::material);
    // distortFactor and distortStrength set here are only starting values: a run of
    // StartPassThoughEffect overwrites both from the curves and leaves them at 0.
    registry.Register<RotationDistortEffect>("RotationDistortEffect")
        .Field("distortFactor", &RotationDistortEffect::distortFactor)
        .Field("distortCenter", &RotationDistortEffect::distortCenter)
        .Field("NoiseTexture", &RotationDistortEffect::NoiseTexture)
        .Field("distortStrength", &RotationDistortEffect::distortStrength)
        .Field("material", &RotationDistortEffect::material)
        .Field("passThoughTime", &RotationDistortEffect::passThoughTime)
        .Field("rotationCurveFactor", &RotationDistortEffect::rotationCurveFactor)
        .Field("rotationCurve", &RotationDistortEffect::rotationCurve)
        .Field("distortCurveFactor", &RotationDistortEffect::distortCurveFactor)
        .Field("distortCurve", &RotationDistortEffect::distortCurve);
    // The two sets of shape values are copied when a wave starts, so a change to one of them shows
    // with the next wave. waveSpeed and material are read at each render and act at once, even on
    // a wave under way.
    registry.Register<WaterWaveEffect>("WaterWaveEffect")
        .Field("distanceFactor", &WaterWaveEffect::distanceFactor)
        .Field("timeFactor", &WaterWaveEffect::timeFactor)
        .Field("totalFactor", &WaterWaveEffect::totalFactor)
        .Field("waveWidth", &WaterWaveEffect::waveWidth)
        .Field("waveSpeed", &WaterWaveEffect::waveSpeed)
        .Field("roarDistanceFactor", &WaterWaveEffect::roarDistanceFactor)
        .Field("roarTimeFactor", &WaterWaveEffect::roarTimeFactor)
        .Field("roarTotalFactor", &WaterWaveEffect::roarTotalFactor)
        .Field("roarWaveWidth", &WaterWaveEffect::roarWaveWidth)
        .Field("roarWaveSpeed", &WaterWaveEffect::roarWaveSpeed)
        .Field("material", &WaterWaveEffect::material);
    // No material key is offered here, unlike the three effects above; a template sets just the
    // duration and the two curves with their factors.
    registry.Register<HollowMaskEffect>("HollowMaskEffect")
        .Field("totalTime", &HollowMaskEffect::totalTime)
        .Field("hollowRadiusFactor", &HollowMaskEffect::hollowRadiusFactor)
        .Field("hollowRadiusCurve", &HollowMaskEffect::hollowRadiusCurve)
        .Field("blendWidthFactor", &HollowMaskEffect::blendWidthFactor)
        .Field("blendWidthCurve", &HollowMaskEffect::blendWidthCurve);
    registry.Register<BgBlurEffect>("BgBlurEffect")
        .Field("m_material", &BgBlurEffect::m_material)
        .Field("iterations", &BgBlurEffect::iterations)
        .Field("blurSpread", &BgBlurEffect::blurSpread)
        .Field("downSample", &BgBlurEffect::downSample);
    // Registered by name alone: it has no fields for templates to set.
    registry.Register<BlurBGFade>("BlurBGFade");
}

// Registers the passes configured by a material, a shader or plain fog values, with no curves or
// durations among their fields.
void RegisterFixedPasses() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<SkyLight>("SkyLight").Field("SkyLightMaterial", &SkyLight::SkyLightMaterial);
    registry.Register<Bloom>("Bloom").Field("BloomMaterial", &Bloom::BloomMaterial);
    auto bloomRenderer = registry.Register<BloomRenderer>("BloomRenderer");
    // Key and member differ here: templates write "mainCamera", and the text is stored unresolved
    // in mainCameraPath. No camera is looked up while the field is being set.
    bloomRenderer.Field("mainCamera", &BloomRenderer::mainCameraPath);
    ShaderField(bloomRenderer, "renderBloomTexShader", &BloomRenderer::renderBloomTexShader);
    auto fog = registry.Register<FogWithDepthTexture>("FogWithDepthTexture");
    fog.Field("fogDensity", &FogWithDepthTexture::fogDensity)
        .Field("fogColor", &FogWithDepthTexture::fogColor)
        .Field("fogStart", &FogWithDepthTexture::fogStart)
        .Field("fogEnd", &FogWithDepthTexture::fogEnd);
    ShaderField(fog, "fogShader", &FogWithDepthTexture::fogShader);
}

// Registers the components that fit quality, cameras and images to the device, along with the
// shader clock, the mixer script and the lightmap data.
void RegisterAdaptation() {
    auto& registry = ComponentRegistry::Instance();
    // This component and the next three take no template fields; adding them by name is all a
    // template does.
    registry.Register<AutoSetGameQuality>("AutoSetGameQuality");
    registry.Register<CameraAdapt>("CameraAdapt");
    registry.Register<UICameraAdapt>("UICameraAdapt");
    registry.Register<RawImageAdapt>("RawImageAdapt");
    // fov is the view at the design ratio, not the angle the camera ends up with. GenRenderTexture
    // reads it, so a new value shows after the next call.
    registry.Register<RenderTextureCamera>("RenderTextureCamera").Field("fov", &RenderTextureCamera::fov);
    registry.Register<ShaderGlobal>("ShaderGlobal");
    // The template gives a name, but the script holds a pointer to the mixer that belongs to the
    // audio system; the script does not own it. The engine is asked for when the field is applied,
    // so registration itself needs no audio system.
    registry.Register<AudioMixerScript>("AudioMixerScript").Field<std::string>("mixer", [](AudioMixerScript& script, const std::string& name) {
        script.mixer = &eng::AudioSystem::Of(eng::Engine::Get()).Mixer(name);
    });
    // The renderer records and the two texture lists are separate fields, each filled from its own
    // key.
    registry.Register<PrefabLightmapData>("PrefabLightmapData")
        .Field("m_RendererInfo", &PrefabLightmapData::m_RendererInfo)
        .Field("m_LightmapsColor", &PrefabLightmapData::m_LightmapsColor)
        .Field("m_LightmapsDir", &PrefabLightmapData::m_LightmapsDir);
}

}  // namespace

void RegisterRenderEffects() {
    // A function-local static is initialised once, even with several threads calling, so the
    // lambda's steps run on the first call and later calls skip them. A step must not call
    // RegisterRenderEffects itself, since re-entering the initialisation of a static is undefined.
    static const bool registered = [] {
        eng::RegisterRenderComponents();
        // Puts the effects' shaders in place before any component that looks one up by name can be
        // created through the registrations below.
        EffectShaders::Register();
        RegisterGrading();
        RegisterTransitions();
        RegisterFixedPasses();
        RegisterAdaptation();
        return true;
    }();
    (void)registered;
}

}  // namespace thimbra
