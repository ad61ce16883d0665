/*
 * Turns a flat strip of colour squares into a 3D table and draws the camera's image through the
 * grading material with it. Init prepares the material; the table comes from Convert or
 * SetIdentityLut, or from lutTex at the first render that has none. Both makers end in UseTable,
 * which stores the table and writes the shader's values. While no table is held, those values are
 * not written.
 */
#include "src/render/MLPEColorGrading3DLUT.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace thimbra {
namespace {

// An 8-bit-per-channel table keeps each component to the nearest of 256 steps.
float Quantised(float component) { return float(eng::RenderTexture::ToByte(component)) / 255.0f; }

// Clamping keeps the filter from mixing colours at one side of the table with those at the
// opposite side.
std::shared_ptr<eng::Texture> NewTable(const std::string& name, int size) {
    auto table = std::make_shared<eng::Texture>(name, size, size, size);
    table->SetWrapMode(eng::TextureWrapMode::Clamp);
    table->SetFilterMode(eng::TextureFilterMode::Bilinear);
    return table;
}

}  // namespace

void MLPEColorGrading3DLUT::Init() {
    if (!CheckSupport(false)) return;
    GetCamera();
    // A shader that is already assigned is kept; loading by name is only the fallback.
    if (!mainShader) mainShader = LoadShaderLikeML(kShaderName);
    if (mainShader) mainMaterial = CheckShaderAndCreateMaterial(mainShader, mainMaterial);
    UpdateShaderValues();
}

// A strip holds n squares of n x n side by side, so it is n x n wide and n high, such as 256 x 16.
// The root is rounded down, so 260 x 16 passes too; Convert does not read the extra columns.
bool MLPEColorGrading3DLUT::ValidDimensions(const eng::Texture* strip) {
    if (!strip || strip->Height() < 1) return false;
    return strip->Height() == int(std::floor(std::sqrt(double(strip->Width()))));
}

// A strip that is missing or has the wrong size leaves the current table in place, so callers tell
// success by looking at the table.
void MLPEColorGrading3DLUT::Convert(const std::shared_ptr<eng::Texture>& strip) {
    if (!strip) {
        eng::Log::Error("Couldn't color correct with 3D LUT texture. MLPEColorGrading3DLUT will be disabled.");
        return;
    }
    if (!ValidDimensions(strip.get())) {
        eng::Log::Warning("The given 2D texture " + strip->Name() + " cannot be used as a 3D LUT.");
        return;
    }
    const int n = strip->Height();
    std::shared_ptr<eng::Texture> table = NewTable(strip->Name() + " (3D)", n);
    // The strip's rows run bottom to top: row g from the top is row n - 1 - g.
    for (int b = 0; b < n; ++b) {
        for (int g = 0; g < n; ++g) {
            for (int r = 0; r < n; ++r) {
                // Blue picks the square and red the column in it: for n = 16, red 3, green 0 and
                // blue 2 read column 35 of row 15, the top one.
                const eng::Color c = strip->GetPixel(b * n + r, n - 1 - g);
                table->SetPixel(r, g, b, {Quantised(c.r), Quantised(c.g), Quantised(c.b), Quantised(c.a)});
            }
        }
    }
    UseTable(std::move(table));
}

void MLPEColorGrading3DLUT::SetIdentityLut() {
    std::shared_ptr<eng::Texture> table = NewTable("identity (3D)", kIdentitySize);
    // Dividing by the size less one makes the ends exactly 0 and 1: in a table of 16, index 5
    // holds 5 / 15, so a lookup returns the colour it was given.
    const float last = float(kIdentitySize - 1);
    for (int b = 0; b < kIdentitySize; ++b) {
        for (int g = 0; g < kIdentitySize; ++g) {
            for (int r = 0; r < kIdentitySize; ++r) table->SetPixel(r, g, b, {float(r) / last, float(g) / last, float(b) / last, 1});
        }
    }
    UseTable(std::move(table));
}

void MLPEColorGrading3DLUT::UseTable(std::shared_ptr<eng::Texture> table) {
    converted3DLut_ = std::move(table);
    // The values written at creation had no table yet: without this the shader would never receive one
    // unless updateParams is set.
    UpdateShaderValues();
}

void MLPEColorGrading3DLUT::UpdateShaderValues() {
    static const int lutId = eng::Shader::PropertyToId("_LutTex");
    static const int amountId = eng::Shader::PropertyToId("_LutAmount");
    static const int scaleId = eng::Shader::PropertyToId("_LutScale");
    static const int offsetId = eng::Shader::PropertyToId("_LutOffset");
    if (!mainMaterial || !converted3DLut_) return;
    const float n = float(converted3DLut_->Width());
    mainMaterial->SetTexture(lutId, converted3DLut_);
    mainMaterial->SetFloat(amountId, lutAmount);
    // Scale and offset map 0 to 1 onto the centres of the first and last texels: for n = 16 they
    // are 0.9375 and 0.03125, so 0 goes to 0.03125 and 1 to 0.96875. Without them the outer half
    // texels would be clamped, flattening the darkest and brightest colours.
    mainMaterial->SetFloat(scaleId, (n - 1) / n);
    mainMaterial->SetFloat(offsetId, 1 / (2 * n));
}

void MLPEColorGrading3DLUT::Clear3DLut() {
    static const int lutId = eng::Shader::PropertyToId("_LutTex");
    if (!converted3DLut_) return;
    // The material shares ownership of the table, so its reference goes too, but only if it still
    // points to this table. With lutTex set, the next render converts again.
    if (mainMaterial && mainMaterial->GetTexture(lutId) == converted3DLut_) mainMaterial->SetTexture(lutId, nullptr);
    converted3DLut_.reset();
}

void MLPEColorGrading3DLUT::OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
    eng::RenderSystem& render = eng::RenderSystem::Of(eng::Engine::Get());
    if (!mainMaterial) {
        eng::Graphics::Blit(source, destination);
        return;
    }
    if (!render.Capabilities().supports3DTextures) {
        eng::Log::Error("Mobile: Requires OpenGL ES 3 or Metal; 3D textures not available on OpenGL ES 2.");
        eng::Log::Error("MLPEColorGrading3DLUT will disable");
        eng::Graphics::Blit(source, destination);
        // Disabling follows the copy, so this frame still gets its picture.
        SetEnabled(false);
        return;
    }
    // Conversion is done only while no table is held; assigning another lutTex has no effect here
    // until Clear3DLut is called.
    if (!converted3DLut_ && lutTex) {
        Convert(lutTex);
        if (!converted3DLut_) {
            eng::Log::Error("No LUT found - disabling LookupTexture. MLPEColorGrading3DLUT will be disabled.");
            eng::Graphics::Blit(source, destination);
            return;
        }
    }
    // Carries later changes of lutAmount to the material; a fresh table has already written its
    // values through UseTable.
    if (updateParams) UpdateShaderValues();
    // The pass must match how the image's colours are stored, as the table holds gamma-encoded
    // ones.
    const int pass = render.GetColorSpace() == eng::ColorSpace::Linear ? 1 : 0;
    eng::Graphics::Blit(source, destination, *mainMaterial, pass);
}

}  // namespace thimbra
