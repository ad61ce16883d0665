/*
 * Describes the screen effects' shaders to the engine and ties the CPU functions to their passes.
 * Register holds the whole list, and Add carries out both registrations for one entry. Passes are
 * known by their position, so the order of names and functions in an entry matters to the code
 * that draws with them.
 */
#include "src/render/EffectShaders.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/render/FullScreenPass.h"
#include "engine/render/Shader.h"
#include "src/render/BlurPass.h"
#include "src/render/ColorGradingPass.h"
#include "src/render/DistortionPasses.h"

namespace thimbra {
namespace {

using Property = eng::ShaderDescription::Property;

// The value goes into the slot that the kind selects; the other slots stay zero or null. Vector
// and Texture follow the same pattern.
Property Number(std::string name, float value) {
    return {std::move(name), {eng::MaterialValue::Kind::Float, value, {}, nullptr}};
}
Property Vector(std::string name, eng::Vector4 value) {
    return {std::move(name), {eng::MaterialValue::Kind::Vector, 0, value, nullptr}};
}
Property Texture(std::string name) { return {std::move(name), {eng::MaterialValue::Kind::Texture, 0, {}, nullptr}}; }

// Function i is registered for pass i, so both lists must keep the same order. An empty function
// list registers the shader alone.
void Add(const char* name, std::vector<std::string> passes, std::vector<Property> properties,
         std::vector<eng::PassFunction> functions, std::vector<eng::ShaderTag> tags = {}) {
    eng::ShaderDescription description;
    description.passes = std::move(passes);
    description.properties = std::move(properties);
    // The source image's property is put in front here, so entries do not list it themselves.
    description.properties.insert(description.properties.begin(), Texture("_MainTex"));
    eng::Shader::Register(name, std::move(description), std::move(tags));
    for (std::size_t pass = 0; pass < functions.size(); ++pass) eng::FullScreenPasses::Register(name, int(pass), functions[pass]);
}

}  // namespace

void EffectShaders::Register() {
    // The initialiser of a function's static variable runs once, even if several threads arrive
    // together; later calls skip the list.
    static const bool registered = [] {
        // The order is relied on: MLPEColorGrading3DLUT draws with pass 0 for gamma and pass 1 for
        // linear colour space.
        Add(kColorGrading, {"Gamma", "Linear"},
            {Texture("_LutTex"), Number("_LutAmount", 1), Number("_LutScale", 0), Number("_LutOffset", 0)},
            {&GradeGamma, &GradeLinear});
        Add(kPassThrough, {"Distort"},
            {Texture("_NoiseTex"), Number("_DistortFactor", 1), Vector("_DistortCenter", {0.5f, 0.5f, 0, 0}),
             Number("_DistortStrength", 0), Number("_MaskTopRate", 0), Number("_MaskBottomRate", 0)},
            {&PassThroughDistort});
        Add(kRotationDistort, {"Swirl"},
            {Texture("_NoiseTex"), Number("_DistortFactor", 0), Vector("_DistortCenter", {0.5f, 0.5f, 0, 0}),
             Number("_DistortStrength", 0)},
            {&RotationDistort});
        // The negative time factor sends the ripples outwards: the phase 60 d - 30 t stays
        // constant along d = t / 2, half an image width per second.
        Add(kWaterWave, {"Ripple"},
            {Number("_distanceFactor", 60), Number("_timeFactor", -30), Number("_totalFactor", 1), Number("_waveWidth", 0.3f),
             Number("_curWaveDis", 0), Vector("_startPos", {0.5f, 0.5f, 0, 0})},
            {&WaterWave});
        // A radius of 10 reaches far past the corners around a centred hole, so the default mask
        // covers nothing.
        Add(kHollowMask, {"Mask"},
            {Vector("_CenterPos", {0.5f, 0.5f, 0, 0}), Number("_Radius", 10), Number("_BlendWidth", 0.1f),
             Vector("_Color", {0, 0, 0, 1})},
            {&HollowMask});
        Add(kBgBlur, {"BlurVertical", "BlurHorizontal"}, {Number("_BlurSize", 1)}, {&BlurVertical, &BlurHorizontal});
        Add(kGrabPassBlur, {"GrabBlur"}, {Number("_Size", 1)}, {&GrabPassBlur});
        Add(kSkyLight, {"SkyLight"}, {Vector("_Color", {1, 1, 1, 1})}, {});
        Add(kBloom, {"Bloom"}, {Texture("_BloomTex"), Number("_BloomIntensity", 1)}, {});
        Add(kBloomTexture, {"BloomTexture"}, {Vector("_Color", {1, 1, 1, 1})}, {}, {{"RenderType", "Opaque"}});
        Add(kFog, {"Fog"},
            {Number("_FogDensity", 1), Vector("_FogColor", {1, 1, 1, 1}), Number("_FogStart", 0), Number("_FogEnd", 2)},
            {});
        return true;
    }();
    (void)registered;
}

}  // namespace thimbra
