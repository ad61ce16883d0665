#pragma once

#include <memory>

#include "src/render/MLPostEffectsBase.h"

namespace eng {
class Texture;
}

namespace thimbra {

// Colour grading through a 3D colour table built at run time from a flat strip: a texture n^2 wide and n
// high holding n tiles of n x n side by side, where the texel at column k * n + r of row g from the top is
// the graded colour of (r, g, k) / (n - 1). The camera's image goes through the grading shader
// ("Hidden/MLPE/MLPEColorGrading3DLUT"), pass 1 when the project renders in linear colour space, else pass 0.
//
// Set up at creation; the strip is converted on the first rendered frame (Clear3DLut makes the next frame
// convert a new one); the table is released with the effect. Every failure copies the image unchanged with
// a logged message; a platform without 3D textures switches the effect off.
class MLPEColorGrading3DLUT : public MLPostEffectsBase {
public:
    static constexpr const char* kShaderName = "Hidden/MLPE/MLPEColorGrading3DLUT";
    static constexpr int kIdentitySize = 16;

    // The flat strip (template or scripts).
    std::shared_ptr<eng::Texture> lutTex;
    // Blend between the ungraded (0) and the graded colour (1).
    float lutAmount = 1;
    // Writes the shader values again before every frame.
    bool updateParams = false;
    // The grading shader; looked up by name at creation when none is set.
    const eng::Shader* mainShader = nullptr;
    std::shared_ptr<eng::Material> mainMaterial;

    // The table built from the strip, or null.
    const std::shared_ptr<eng::Texture>& converted3DLut() const { return converted3DLut_; }

    // At creation: the support check, the camera, the shader and its material, the shader values.
    void Init();
    // Builds the table from a strip (replacing the previous one); logs and keeps the old one when the strip
    // is missing ("Couldn't color correct with 3D LUT texture. MLPEColorGrading3DLUT will be disabled.") or
    // of the wrong size ("The given 2D texture <name> cannot be used as a 3D LUT.").
    void Convert(const std::shared_ptr<eng::Texture>& strip);
    // A strip's height is floor(sqrt(width)) (at least 1); false for none.
    static bool ValidDimensions(const eng::Texture* strip);
    // The table becomes the 16 x 16 x 16 identity: texel (r, g, b) holds (r / 15, g / 15, b / 15, 1).
    void SetIdentityLut();
    // With a material and a table of size n: "_LutTex", "_LutAmount" = lutAmount, "_LutScale" = (n - 1) / n,
    // "_LutOffset" = 1 / (2n), which map colours 0..1 onto the texel centres.
    void UpdateShaderValues();
    // Releases the table and forgets it (the material no longer grades with it).
    void Clear3DLut();

    void OnCreate() override { Init(); }
    void OnDestroy() override { Clear3DLut(); }
    void OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;

private:
    // Replaces the table and hands it to the shader.
    void UseTable(std::shared_ptr<eng::Texture> table);

    std::shared_ptr<eng::Texture> converted3DLut_;
};

}  // namespace thimbra
