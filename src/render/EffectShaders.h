#pragma once

namespace thimbra {

// The screen effects' shaders by name, with their properties, passes and CPU functions. Register() adds them
// to the engine's shaders and their passes to the full-screen passes, once per process; calling it again
// changes nothing. The sky light, bloom and depth fog passes have no CPU function: their blits copy.
struct EffectShaders {
    static constexpr const char* kColorGrading = "Hidden/MLPE/MLPEColorGrading3DLUT";
    static constexpr const char* kPassThrough = "Thimbra/PassThrough";
    static constexpr const char* kRotationDistort = "Thimbra/RotationDistort";
    static constexpr const char* kWaterWave = "Thimbra/WaterWave";
    static constexpr const char* kHollowMask = "Thimbra/HollowMask";
    static constexpr const char* kBgBlur = "Thimbra/BgBlur";
    static constexpr const char* kGrabPassBlur = "Thimbra/SimpleGrabPassBlur";
    static constexpr const char* kSkyLight = "Thimbra/SkyLight";
    static constexpr const char* kBloom = "Thimbra/Bloom";
    static constexpr const char* kBloomTexture = "Thimbra/BloomTexture";
    static constexpr const char* kFog = "Thimbra/FogWithDepthTexture";

    static void Register();
};

}  // namespace thimbra
