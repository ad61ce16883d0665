/*
 * Checks the colour grading effect from the flat strip of tiles to the graded bytes. A strip
 * becomes a volume table either through a direct call of Convert or inside a camera's frame, when
 * the effect has a strip but no table yet; the material then looks each texel's colour up in that
 * table. Tests step a camera's frame where the effect's own decisions matter, such as copying the
 * image, logging or switching itself off, and blit with the material directly where many bytes are
 * compared. The strips follow simple formulas, so that expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/PixelOps.h"
#include "engine/render/Texture.h"
#include "src/render/MLPEColorGrading3DLUT.h"
#include "tests/src/render/RenderTestWorld.h"
#include "tests/support/LogCapture.h"

namespace thimbra {
namespace {

using eng::Color;
using test::TexelAt;

// A strip of n tiles of n x n, each texel telling where it sits: red = column / 255, green = row from the top
// / 255, blue = tile / 255 (so the conversion's placement can be read back from the table).
std::shared_ptr<eng::Texture> PlacementStrip(int n, int height) {
    // The height is separate from n so that a strip of a wrong height can be made as well.
    auto strip = std::make_shared<eng::Texture>("placement", n * n, height);
    for (int x = 0; x < n * n; ++x) {
        for (int rowFromTop = 0; rowFromTop < height; ++rowFromTop) {
            // The remainder and the quotient are taken as integers before the cast: with n = 16, x
            // = 35 is column 3 of tile 2. SetPixel counts y from the bottom, so the top row goes
            // to height - 1.
            strip->SetPixel(x, height - 1 - rowFromTop, {float(x % n) / 255, float(rowFromTop) / 255, float(x / n) / 255, 1});
        }
    }
    return strip;
}

// The identity table for n = 2, except that white grades to black: a colour c grades to c - r g b.
std::shared_ptr<eng::Texture> WhiteToBlackStrip() {
    auto strip = std::make_shared<eng::Texture>("white_to_black", 4, 2);
    for (int b = 0; b < 2; ++b) {
        for (int g = 0; g < 2; ++g) {
            for (int r = 0; r < 2; ++r) {
                const bool white = r == 1 && g == 1 && b == 1;
                // Green 0 belongs in the top row, which is y = 1. Between the corners the table is
                // interpolated, and white's corner weighs r g b, so turning it from 1 to 0 takes
                // just that much from each channel: 0.4 x 0.6 x 0.8 = 0.192.
                strip->SetPixel(b * 2 + r, 1 - g, white ? Color::Black() : Color{float(r), float(g), float(b), 1});
            }
        }
    }
    return strip;
}

class ColorGradingTest : public test::RenderTestWorld {
protected:
    // The effect sits on the camera's own object, so that the camera's image passes through it.
    // Its creation already checks for image effects and looks up the shader, so a test that
    // changes that capability has to do so before this call.
    MLPEColorGrading3DLUT& Grading(eng::Camera& camera) { return camera.Owner().AddComponent<MLPEColorGrading3DLUT>(); }
};

TEST_F(ColorGradingTest, AStripBecomesAVolumeTableWithItsCornersInPlace) {
    auto& grading = Grading(MakeCamera(4, 4));
    grading.Convert(PlacementStrip(16, 16));
    const std::shared_ptr<eng::Texture>& table = grading.converted3DLut();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Width(), 16);
    EXPECT_EQ(table->Height(), 16);
    EXPECT_EQ(table->Depth(), 16);
    EXPECT_EQ(table->WrapMode(), eng::TextureWrapMode::Clamp);
    // The strip's top-left texel is (0, 0, 0); its top-right one (column 15 of tile 15) is (15, 0, 15).
    EXPECT_EQ(table->GetPixel(0, 0, 0), (Color{0, 0, 0, 1}));
    EXPECT_EQ(table->GetPixel(15, 0, 15), (Color{15.0f / 255, 0, 15.0f / 255, 1}));
    // Row g from the top is green g.
    EXPECT_EQ(table->GetPixel(3, 7, 9), (Color{3.0f / 255, 7.0f / 255, 9.0f / 255, 1}));
}

TEST_F(ColorGradingTest, TheShaderValuesMapColoursOntoTheTexelCentres) {
    auto& grading = Grading(MakeCamera(4, 4));
    ASSERT_NE(grading.mainMaterial, nullptr) << "the shader is looked up by name at creation";
    // Set before Convert, which hands the values to the material together with the table. An
    // amount changed after it needs UpdateShaderValues.
    grading.lutAmount = 0;
    grading.Convert(PlacementStrip(16, 16));
    const eng::Material& material = *grading.mainMaterial;
    EXPECT_EQ(material.GetTexture("_LutTex"), grading.converted3DLut());
    EXPECT_FLOAT_EQ(material.GetFloat("_LutAmount"), 0);
    // For 16 texels the scale is 15 / 16 and the offset half a texel, 0.5 / 16. Colour 0 is then
    // read at 0.03125, the centre of the first texel, and colour 1 at 0.96875, the centre of the
    // last.
    EXPECT_FLOAT_EQ(material.GetFloat("_LutScale"), 0.9375f);
    EXPECT_FLOAT_EQ(material.GetFloat("_LutOffset"), 0.03125f);
}

TEST_F(ColorGradingTest, AStripOfTheWrongHeightIsRefusedAndTheImagePassesUnchanged) {
    eng::Camera& camera = MakeCamera(4, 4, {0.4f, 0.6f, 0.8f, 1});
    auto& grading = Grading(camera);
    // A width of 256 calls for 16 tiles of 16 x 16, so a height of 15 doesn't fit.
    grading.lutTex = PlacementStrip(16, 15);
    EXPECT_FALSE(MLPEColorGrading3DLUT::ValidDimensions(grading.lutTex.get()));
    EXPECT_FALSE(MLPEColorGrading3DLUT::ValidDimensions(nullptr));
    test::LogCapture log;
    // The frame first tries to convert the strip, which gives the first message, then finds itself
    // without a table, gives the second and copies the image: 0.4 x 255 = 102 in red.
    StepFrames(1);
    EXPECT_EQ(grading.converted3DLut(), nullptr);
    EXPECT_EQ(TexelAt(*camera.TargetTexture(), 1, 1), (std::vector<int>{102, 153, 204, 255}));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "The given 2D texture placement cannot be used as a 3D LUT.");
    EXPECT_EQ(log.Lines()[1].text, "No LUT found - disabling LookupTexture. MLPEColorGrading3DLUT will be disabled.");
    EXPECT_TRUE(grading.Enabled()) << "it tries again next frame";
}

// (0.4, 0.6, 0.8) grades to c - r g b = (0.208, 0.408, 0.608) in gamma space: 53.04, 104.04, 155.04 of 255;
// half-way at an amount of 0.5: 77.52, 128.52, 179.52. In linear space the table is read at sqrt(c) and its
// result squared: (sqrt(c) - 0.438178)^2 = 9.62, 28.86, 53.08 of 255.
TEST_F(ColorGradingTest, ACameraImageIsGradedAsTheShadersPassesComputeIt) {
    struct Case {
        eng::ColorSpace space;
        float amount;
        std::vector<int> expected;
    };
    // The bytes are the figures above rounded to the nearest, such as 77.52 to 78. Alpha takes no
    // part in the grading and stays 200.
    const Case cases[] = {{eng::ColorSpace::Gamma, 1, {53, 104, 155, 200}},
                          {eng::ColorSpace::Gamma, 0.5f, {78, 129, 180, 200}},
                          {eng::ColorSpace::Gamma, 0, {102, 153, 204, 200}},
                          {eng::ColorSpace::Linear, 1, {10, 29, 53, 200}}};
    for (const Case& c : cases) {
        Render().SetColorSpace(c.space);
        eng::Camera& camera = MakeCamera(3, 2, {0.4f, 0.6f, 0.8f, 200.0f / 255});
        auto& grading = Grading(camera);
        grading.lutTex = WhiteToBlackStrip();
        grading.lutAmount = c.amount;
        grading.updateParams = true;
        StepFrames(1);
        EXPECT_EQ(TexelAt(*camera.TargetTexture(), 2, 1), c.expected) << "amount " << c.amount;
        // Cameras and their effects would otherwise pile up from case to case.
        eng::Destroy(camera.Owner());
    }
}

TEST_F(ColorGradingTest, TheIdentityTableLeavesEveryByteAsItWas) {
    auto& grading = Grading(MakeCamera(1, 1));
    grading.SetIdentityLut();
    // The identity table has 16 entries a side, so blue entry 3 holds 3 / 15.
    EXPECT_EQ(grading.converted3DLut()->GetPixel(15, 0, 3), (Color{1, 0, 3.0f / 15, 1}));
    eng::RenderTexture source(256, 1), destination(256, 1);
    // Red, green and blue each run through the whole range of 256 values: 7 is odd, so x * 7
    // modulo 256 repeats none of them.
    for (int x = 0; x < 256; ++x) test::PutTexel(source, x, 0, {x, 255 - x, (x * 7) % 256, x});
    eng::Graphics::Blit(source, destination, *grading.mainMaterial, 0);
    EXPECT_TRUE(std::equal(source.Bytes().begin(), source.Bytes().end(), destination.Bytes().begin()));
}

// A big image is graded in bands on the render workers; equal texels in a row reuse the first one's bytes.
// Neither changes a byte: the grade of each texel is the one the single-threaded per-texel loop gives.
TEST_F(ColorGradingTest, BandsAndRepeatedTexelsGradeAsTexelByTexel) {
    auto& grading = Grading(MakeCamera(1, 1));
    grading.Convert(WhiteToBlackStrip());
    grading.lutAmount = 0.7f;
    // The amount was changed after Convert, and with no camera frame in this test the material has
    // to be told of it here.
    grading.UpdateShaderValues();
    eng::RenderTexture source(512, 256), bands(512, 256), alone(512, 256), single(1, 1), graded(1, 1);
    // A fixed seed gives the same image on every run. The unsigned arithmetic wraps around, as the
    // generator needs.
    std::uint32_t state = 3;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 512; ++x) {
            state = state * 1664525u + 1013904223u;
            // Runs of four equal texels.
            if (x % 4 == 0) test::PutTexel(source, x, y, {int(state >> 24), int(state >> 16) & 255, int(state >> 8) & 255, 255});
            else std::copy_n(source.Row(y) + (x - 1) * 4, 4, source.Row(y) + x * 4);
        }
    }
    eng::Graphics::Blit(source, bands, *grading.mainMaterial, 0);
    // With a limit of 0 the calling thread grades the whole image alone, which gives the reference
    // for the bands.
    eng::pixel_ops::SetRenderWorkerLimit(0);
    eng::Graphics::Blit(source, alone, *grading.mainMaterial, 0);
    // The limit is not part of the fixture, so it is put back by hand; later tests would otherwise
    // run without workers.
    eng::pixel_ops::SetRenderWorkerLimit(eng::pixel_ops::RenderWorkerCount());
    EXPECT_TRUE(std::equal(bands.Bytes().begin(), bands.Bytes().end(), alone.Bytes().begin()));
    // Texels 0 to 3 are one run and 4 and 5 begin the next; 250 lies inside a run and 511 ends the
    // row. As an image of 1 x 1, each is graded without a neighbour to reuse.
    for (int x : {0, 1, 2, 3, 4, 5, 250, 511}) {
        std::copy_n(source.Row(100) + x * 4, 4, single.Bytes().data());
        eng::Graphics::Blit(single, graded, *grading.mainMaterial, 0);
        EXPECT_EQ(TexelAt(graded, 0, 0), TexelAt(bands, x, 100)) << "texel " << x;
    }
}

TEST_F(ColorGradingTest, WithoutVolumeTexturesTheEffectCopiesAndSwitchesItselfOff) {
    Render().Capabilities().supports3DTextures = false;
    eng::Camera& camera = MakeCamera(2, 2, {0.4f, 0.6f, 0.8f, 1});
    auto& grading = Grading(camera);
    grading.lutTex = WhiteToBlackStrip();
    // Capturing starts after the effect's creation, so both errors come from the frame. Unlike a
    // strip that doesn't fit, a lack of volume textures is final and disables the effect.
    test::LogCapture log;
    StepFrames(1);
    EXPECT_FALSE(grading.Enabled());
    EXPECT_EQ(TexelAt(*camera.TargetTexture(), 0, 0), (std::vector<int>{102, 153, 204, 255}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Mobile: Requires OpenGL ES 3 or Metal; 3D textures not available on OpenGL ES 2.",
                                                      "MLPEColorGrading3DLUT will disable"}));
}

TEST_F(ColorGradingTest, APlatformWithoutImageEffectsSwitchesTheEffectOffAtCreation) {
    Render().Capabilities().supportsImageEffects = false;
    auto& grading = Grading(MakeCamera(2, 2));
    EXPECT_FALSE(grading.Enabled());
    EXPECT_FALSE(grading.isSupported);
    // The check comes before the shader is looked up, so no material is made.
    EXPECT_EQ(grading.mainMaterial, nullptr);
}

TEST_F(ColorGradingTest, ClearingTheTableMakesTheNextFrameConvertTheNewStrip) {
    eng::Camera& camera = MakeCamera(2, 2, {0.4f, 0.6f, 0.8f, 1});
    auto& grading = Grading(camera);
    grading.lutTex = WhiteToBlackStrip();
    StepFrames(1);
    EXPECT_EQ(TexelAt(*camera.TargetTexture(), 0, 0), (std::vector<int>{53, 104, 155, 255}));
    // With the table gone, the next frame converts whatever strip lutTex holds by then. The new
    // table's name, the strip's with a suffix, tells which one was used.
    grading.Clear3DLut();
    EXPECT_EQ(grading.converted3DLut(), nullptr);
    grading.lutTex = PlacementStrip(2, 2);
    StepFrames(1);
    ASSERT_NE(grading.converted3DLut(), nullptr);
    EXPECT_EQ(grading.converted3DLut()->Name(), "placement (3D)");
}

}  // namespace
}  // namespace thimbra
