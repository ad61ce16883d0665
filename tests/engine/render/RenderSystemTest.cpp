/*
 * Draws small images on the CPU and compares their bytes: scaled copies, full-screen passes, box
 * renderers, post effects, the screen image, replacement shaders, PNG files and texture sampling.
 * Images are drawn either by stepping frames, whose render step draws the enabled cameras, or by
 * calling Graphics or a camera directly. A texel is four bytes, red first, and row 0 is the bottom
 * row; tests write texels with Put and read them with TexelAt. Shaders are registered by name for
 * the whole process, so the tests here register different names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/TextureAsset.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/PixelOps.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderGlobals.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/World.h"

namespace {

using eng::Color;
using eng::RenderTexture;

// Bytes as written by a target.
std::vector<int> TexelAt(const RenderTexture& texture, int x, int y) {
    // x and y must lie inside the texture: the address is plain arithmetic from the row's start.
    const std::uint8_t* texel = texture.Row(y) + x * RenderTexture::kBytesPerTexel;
    return {texel[0], texel[1], texel[2], texel[3]};
}

void Put(RenderTexture& texture, int x, int y, std::vector<int> rgba) {
    std::uint8_t* texel = texture.Row(y) + x * RenderTexture::kBytesPerTexel;
    // Values are narrowed to a byte, so they must be from 0 to 255, and rgba must hold four of
    // them.
    for (int k = 0; k < 4; ++k) texel[k] = std::uint8_t(rgba[std::size_t(k)]);
}

class RenderSystemTest : public thimbra::test::World {
protected:
    RenderSystemTest() { GetEngine().GetScreen().SetResolution(40, 20, true); }
    eng::RenderSystem& Render() { return eng::RenderSystem::Of(GetEngine()); }

    // A camera at the origin looking along +z, drawing black into a target of its own.
    eng::Camera& MakeCamera(int width, int height) {
        eng::Camera& camera = Spawn("camera").AddComponent<eng::Camera>();
        camera.SetBackgroundColor(Color::Black());
        // With a target of its own the camera is drawn every frame, even while the screen is not.
        camera.SetTargetTexture(std::make_shared<RenderTexture>(width, height));
        return camera;
    }
};

TEST_F(RenderSystemTest, ThePoolReusesAReleasedTextureOfTheSameSizeAndDropsIdleOnes) {
    eng::RenderTexturePool& pool = Render().Pool();
    auto first = RenderTexture::GetTemporary(8, 4);
    RenderTexture::ReleaseTemporary(first);
    // The released texture is handed out again, so it counts as in use once more and is released a
    // second time below.
    EXPECT_EQ(RenderTexture::GetTemporary(8, 4), first);
    auto other = RenderTexture::GetTemporary(4, 8);
    // 4 x 8 has as many texels as 8 x 4, but the pool matches width and height, so it makes a
    // second texture.
    EXPECT_NE(other, first);
    EXPECT_EQ(pool.InUse(), 2u);
    RenderTexture::ReleaseTemporary(first);
    RenderTexture::ReleaseTemporary(other);
    EXPECT_EQ(pool.Free(), 2u);
    // Steps past the number of frames an idle texture is kept. The pool just lets go of the two;
    // first and other still hold them.
    StepFrames(int(eng::RenderTexturePool::kFramesKept) + 2);
    EXPECT_EQ(pool.Free(), 0u);
    // Counts the textures ever made: the reuse above added none, and dropping the idle ones does
    // not lower it.
    EXPECT_EQ(pool.Created(), 2u);
}

TEST_F(RenderSystemTest, BlitCopiesEqualSizesAndAveragesTexelPairsWhenHalving) {
    RenderTexture source(4, 2);
    for (int y = 0; y < 2; ++y) {
        // Red grows by 40 per column and green by 100 per row, so an average shows which texels
        // went into it.
        for (int x = 0; x < 4; ++x) Put(source, x, y, {x * 40, y * 100, 7, 255});
    }
    RenderTexture copy(4, 2);
    eng::Graphics::Blit(source, copy);
    EXPECT_TRUE(std::equal(source.Bytes().begin(), source.Bytes().end(), copy.Bytes().begin()));
    // Each texel of the half-size image sits between four source texels: their average, rounded.
    RenderTexture half(2, 1);
    eng::Graphics::Blit(source, half);
    // Red is the mean of columns 0 and 1, (0 + 40) / 2 = 20, and green that of the two rows, (0 +
    // 100) / 2 = 50. The next texel takes columns 2 and 3: (80 + 120) / 2 = 100.
    EXPECT_EQ(TexelAt(half, 0, 0), (std::vector<int>{20, 50, 7, 255}));
    EXPECT_EQ(TexelAt(half, 1, 0), (std::vector<int>{100, 50, 7, 255}));
}

// A scaled copy done in bands (blended across once per source row, on the workers) gives every texel the
// bilinear blend of the texel formula: the four texels around the centre lined up with the source's.
TEST(PixelOpsTest, BandedScalingGivesEachTexelItsBilinearBlend) {
    RenderTexture source(300, 200), destination(451, 333);
    std::uint32_t state = 7;
    // A linear congruential generator with a fixed start gives the same noise on every run. The
    // top byte is taken because the low bits of such a generator repeat after short periods.
    for (std::uint8_t& byte : source.Bytes()) byte = std::uint8_t((state = state * 1664525u + 1013904223u) >> 24);
    eng::Graphics::Blit(source, destination);
    int wrong = 0;
    for (int y = 0; y < destination.Height(); ++y) {
        for (int x = 0; x < destination.Width(); ++x) {
            const auto position = [](int i, int from, int to) {
                // Maps the centre of a target texel into the source and clamps it to the outer
                // centres: column 0 falls at 0.5 * 300 / 451 - 0.5 = -0.17 and becomes 0, column
                // 450 falls at 299.17 and becomes 299.
                return std::clamp((float(i) + 0.5f) * (float(from) / float(to)) - 0.5f, 0.0f, float(from - 1));
            };
            const float px = position(x, 300, 451), py = position(y, 200, 333);
            // At the last column or row the neighbour is the texel itself, which keeps the reads
            // inside the source.
            const int x0 = int(px), y0 = int(py), x1 = std::min(x0 + 1, 299), y1 = std::min(y0 + 1, 199);
            for (int k = 0; k < 4; ++k) {
                const auto at = [&](int tx, int ty) { return float(source.Row(ty)[tx * 4 + k]); };
                const float bottom = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * (px - float(x0));
                const float top = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * (px - float(x0));
                // The comparison is exact, so the order of the blends matters: across both rows
                // first, then between them, rounded by adding 0.5 and truncating. Another order
                // could round a byte the other way.
                const int expected = int(bottom + (top - bottom) * (py - float(y0)) + 0.5f);
                // Counts mismatches instead of expecting every byte, so a broken blend gives one
                // failure and not up to 600,732.
                wrong += destination.Row(y)[x * 4 + k] != expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PixelOpsTest, RowBandsCoverEveryRowOnceWhateverTheWorkers) {
    // The list is built before the loop starts, so the worker count is read before the limit drops
    // to 0, and the last round sets the limit to that count.
    for (int workers : {0, eng::pixel_ops::RenderWorkerCount()}) {
        eng::pixel_ops::SetRenderWorkerLimit(workers);
        std::vector<int> covered(1000, 0);
        eng::pixel_ops::ForEachRowBand(1000, 1000, [&covered](int first, int end) {
            // Bands may run on several workers at once without a lock, because no two of them
            // share a row and so no two write the same counter. An overlap would show as a count
            // of 2, a gap as 0.
            for (int row = first; row < end; ++row) ++covered[std::size_t(row)];
        });
        EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), 1000) << workers << " workers";
    }
}

// Records what a pass function was given.
struct PassRecord {
    // The record is static because a pass is registered as a plain function pointer, which carries
    // no object. The values outlive a test, so calls is set to 0 before it is counted.
    static inline int calls = 0;
    static inline float time = 0;
    static inline float value = 0;
    static void Invert(const eng::PassContext& context) {
        ++calls;
        time = context.globals.GetVector("_Time").y;
        value = context.material.GetFloat("_Value");
        const auto in = context.source.Bytes();
        auto out = context.destination.Bytes();
        // Inverts the colour and keeps every fourth byte, the alpha: (10, 20, 30, 40) becomes
        // (245, 235, 225, 40).
        for (std::size_t i = 0; i < in.size(); ++i) out[i] = (i % 4 == 3) ? in[i] : std::uint8_t(255 - in[i]);
    }
};

TEST_F(RenderSystemTest, ABlitRunsThePassFunctionWithTheMaterialAndGlobalsAndCopiesWithoutOne) {
    eng::ShaderDescription description;
    description.passes = {"Invert", "Other"};
    const eng::Shader& shader = eng::Shader::Register("Test/Invert", description);
    // Registers a function for pass 0 alone; pass 1 stays without one for the second half of the
    // test.
    eng::FullScreenPasses::Register("Test/Invert", 0, &PassRecord::Invert);
    eng::Material material(shader);
    material.SetFloat("_Value", 3);
    Render();
    StepFrames(30, 0.1f);  // the render step sets "_Time" = (t / 20, t, 2t, 3t)

    RenderTexture source(2, 2), destination(2, 2);
    Put(source, 1, 0, {10, 20, 30, 40});
    PassRecord::calls = 0;
    eng::Graphics::Blit(source, destination, material, 0);
    EXPECT_EQ(PassRecord::calls, 1);
    EXPECT_FLOAT_EQ(PassRecord::value, 3);
    // Thirty frames of 0.1 s make t = 3, which is the y of "_Time"; the tolerance allows for the
    // rounding of the summed steps.
    EXPECT_NEAR(PassRecord::time, 3.0f, 1e-4);
    EXPECT_EQ(TexelAt(destination, 1, 0), (std::vector<int>{245, 235, 225, 40}));

    thimbra::test::LogCapture log;
    eng::Graphics::Blit(source, destination, material, 1);
    eng::Graphics::Blit(source, destination, material, 1);
    // The destination still held the inverted colours of pass 0, so finding the source's here
    // shows that the copy was really made.
    EXPECT_EQ(TexelAt(destination, 1, 0), (std::vector<int>{10, 20, 30, 40}));
    ASSERT_EQ(log.Lines().size(), 1u) << "the copy is said once";
    EXPECT_NE(log.Lines()[0].text.find("\"Test/Invert\" pass 1 has no CPU function"), std::string::npos);
}

TEST_F(RenderSystemTest, ACameraDrawsItsRenderersBoxesShadedInTheirColourOverTheBackground) {
    eng::Camera& camera = MakeCamera(32, 32);
    camera.SetBackgroundColor({0, 0, 1, 1});
    auto& box = Spawn("box").AddComponent<eng::MeshRenderer>();
    box.GetTransform().SetPosition({0, 0, 5});
    eng::ShaderDescription description;
    // The default colour is white, so a pure red box can only get its colour from the material's
    // own "_Color".
    description.properties = {{"_Color", {eng::MaterialValue::Kind::Vector, 0, {1, 1, 1, 1}, nullptr}}};
    auto material = std::make_shared<eng::Material>(eng::Shader::Register("Test/Lit", description));
    material->SetColor("_Color", {1, 0, 0, 1});
    box.SetSharedMaterial(material);
    StepFrames(1);
    const RenderTexture& image = *camera.TargetTexture();
    // The box's near face (facing the camera, lit at 0.45 + 0.55 x 0.5 / |(-0.3, 1, -0.5)|) fills the middle.
    const std::vector<int> middle = TexelAt(image, 16, 16);
    // The formula gives 0.45 + 0.55 * 0.5 / 1.158 = 0.69, about 175 of 255; 150 leaves some room
    // below that.
    EXPECT_GT(middle[0], 150);
    EXPECT_EQ(middle[1], 0);
    EXPECT_EQ(middle[2], 0);
    EXPECT_EQ(TexelAt(image, 0, 0), (std::vector<int>{0, 0, 255, 255}));
    // A layer the camera does not draw leaves the background.
    camera.SetCullingMask(~(1u << 3));
    box.Owner().SetLayer(3);
    StepFrames(1);
    // The red of the frame before is gone too: the background is painted over the whole target
    // before anything is drawn.
    EXPECT_EQ(TexelAt(image, 16, 16), (std::vector<int>{0, 0, 255, 255}));
}

// Rows that a face's outline only touches at a corner cross none of its edges; they used to give the row an
// endless span that wrote far past the target.
TEST_F(RenderSystemTest, ARoomOfBoxesDrawsWithinItsTarget) {
    eng::Camera& camera = MakeCamera(1080, 2340);
    for (int i = 0; i < 24; ++i) {
        auto& box = Spawn("box").AddComponent<eng::MeshRenderer>();
        // Six columns and four rows of boxes, at depths 8, 9 and 10 in turn; i / 6 is an integer
        // division, so the six boxes of a row share one height.
        box.GetTransform().SetPosition({float(i % 6) - 2.5f, float(i / 6) * 1.5f - 2.5f, 8 + float(i % 3)});
    }
    // Draws at once, without stepping a frame.
    camera.Render();
    const RenderTexture& image = *camera.TargetTexture();
    EXPECT_EQ(TexelAt(image, 0, 0), (std::vector<int>{0, 0, 0, 255})) << "the background";
    int drawn = 0;
    for (int y = 0; y < image.Height(); y += 7) {
        for (int x = 0; x < image.Width(); x += 7) drawn += TexelAt(image, x, y)[3] == 255;
    }
    EXPECT_GT(drawn, 0);
}

// Adds `amount` to every red byte and records the order the effects ran in.
class AddRed : public eng::PostEffect {
public:
    int amount = 0;
    // Belongs to the test and must be set before the first frame is drawn, as both methods write
    // through it unchecked.
    std::vector<std::string>* order = nullptr;
    void OnPreRender(eng::Camera&, RenderTexture&) override { order->push_back("pre " + std::to_string(amount)); }
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        order->push_back("image " + std::to_string(amount) + " " + std::to_string(source.Width()) + "x" +
                         std::to_string(source.Height()));
        // The destination does not start with the picture in it: the effect has to copy the source
        // over before it adds to it.
        eng::Graphics::Blit(source, destination);
        // The sum is narrowed to a byte and would wrap past 255; the amounts used here reach 30 at
        // most.
        for (std::size_t i = 0; i < destination.Bytes().size(); i += 4) destination.Bytes()[i] = std::uint8_t(destination.Bytes()[i] + amount);
    }
};

TEST_F(RenderSystemTest, EffectsChainInTheirOrderOverTheCamerasPartOfTheTarget) {
    eng::Camera& camera = MakeCamera(20, 10);
    // A quarter to three quarters of the 20 columns is 5 to 14, so the camera's part is 10 x 10
    // texels.
    camera.SetViewportRect({0.25f, 0, 0.5f, 1});
    std::vector<std::string> order;
    auto& first = camera.Owner().AddComponent<AddRed>();
    first.amount = 10;
    first.order = &order;
    auto& second = camera.Owner().AddComponent<AddRed>();
    second.amount = 20;
    second.order = &order;
    // Green marks what was there before, so the texels the camera leaves alone can be told from
    // its black background.
    camera.TargetTexture()->Fill({0, 1, 0, 1});
    StepFrames(1);
    // Both effects get their pre call before either handles the image, and the image they are
    // given has the size of the camera's part, not of the 20 x 10 target.
    EXPECT_EQ(order, (std::vector<std::string>{"pre 10", "pre 20", "image 10 10x10", "image 20 10x10"}));
    const RenderTexture& image = *camera.TargetTexture();
    // The second effect works on the result of the first: 0 + 10 + 20 = 30.
    EXPECT_EQ(TexelAt(image, 10, 5), (std::vector<int>{30, 0, 0, 255}));
    EXPECT_EQ(TexelAt(image, 2, 5), (std::vector<int>{0, 255, 0, 255})) << "outside the camera's part";
    EXPECT_EQ(Render().Pool().InUse(), 0u) << "the temporaries went back";

    second.SetEnabled(false);
    order.clear();
    StepFrames(1);
    // A disabled effect is skipped in both rounds, and the one left still reaches the target.
    EXPECT_EQ(order, (std::vector<std::string>{"pre 10", "image 10 10x10"}));
}

TEST_F(RenderSystemTest, CamerasWithoutATargetDrawIntoTheScreenOnlyWhileItIsDrawn) {
    eng::Camera& camera = Spawn("camera").AddComponent<eng::Camera>();
    camera.SetBackgroundColor({1, 1, 0, 1});
    camera.SetViewportRect({0, 0, 0.5f, 1});
    StepFrames(1);
    // The frame ran with an enabled camera, but with no target and the screen not drawn there is
    // no image, and GrabScreen reports that by returning false.
    EXPECT_EQ(Render().ScreenImage(), nullptr);
    RenderTexture grabbed(40, 20);
    EXPECT_FALSE(eng::Graphics::GrabScreen(grabbed));

    // Takes effect with the next frame, which makes the screen image.
    Render().SetScreenDrawn(true);
    StepFrames(1);
    ASSERT_NE(Render().ScreenImage(), nullptr);
    EXPECT_EQ(Render().ScreenCameraCount(), 1);
    ASSERT_TRUE(eng::Graphics::GrabScreen(grabbed));
    // The camera covers columns 0 to 19 of 40: x = 5 lies in its part, x = 30 outside it.
    EXPECT_EQ(TexelAt(grabbed, 5, 5), (std::vector<int>{255, 255, 0, 255}));
    EXPECT_EQ(TexelAt(grabbed, 30, 5), (std::vector<int>{0, 0, 0, 255})) << "the screen is black where no camera draws";
}

TEST_F(RenderSystemTest, AReplacementRenderDrawsOnlyRenderersWhoseShaderHasTheTagValue) {
    eng::Camera& camera = MakeCamera(16, 16);
    // RenderWithShader below draws all the same; a disabled camera is merely left out of the
    // frames' own drawing.
    camera.SetEnabled(false);
    const eng::Shader& glowing = eng::Shader::Register("Test/Glowing", {}, {{"RenderType", "Glow"}});
    const eng::Shader& plain = eng::Shader::Register("Test/PlainTagged", {}, {{"RenderType", "Opaque"}});
    eng::ShaderDescription replacementDescription;
    replacementDescription.properties = {{"_Color", {eng::MaterialValue::Kind::Vector, 0, {0, 1, 0, 1}, nullptr}}};
    const eng::Shader& replacement = eng::Shader::Register("Test/GlowReplacement", replacementDescription, {{"RenderType", "Glow"}});
    auto& box = Spawn("box").AddComponent<eng::MeshRenderer>();
    box.GetTransform().SetPosition({0, 0, 5});
    box.SetSharedMaterial(std::make_shared<eng::Material>(plain));
    // The replacement's "RenderType" is "Glow" and the box's shader says "Opaque", so the box is
    // skipped and the background stays.
    camera.RenderWithShader(replacement, "RenderType");
    EXPECT_EQ(TexelAt(*camera.TargetTexture(), 8, 8), (std::vector<int>{0, 0, 0, 255}));
    box.SetSharedMaterial(std::make_shared<eng::Material>(glowing));
    camera.RenderWithShader(replacement, "RenderType");
    const std::vector<int> middle = TexelAt(*camera.TargetTexture(), 8, 8);
    // The glowing shader names no colour; the green is the default of the replacement, lit to
    // about 175 as any near face is.
    EXPECT_EQ(middle[0], 0);
    EXPECT_GT(middle[1], 150) << "in the replacement's colour";
}

TEST(RenderTextureTest, APngHasTheTopRowFirstAndDecodesToTheSameTexels) {
    RenderTexture texture(3, 2);
    // Row 1 is the top of the two rows, so this texel must come first in the file and the one at
    // (2, 0) last.
    Put(texture, 0, 1, {255, 0, 0, 255});  // top left
    Put(texture, 2, 0, {0, 0, 255, 128});  // bottom right
    thimbra::test::TempDir dir;
    const std::string path = dir.File("t.png");
    std::string error;
    ASSERT_TRUE(texture.WritePng(path, error)) << error;
    const std::string bytes = thimbra::test::TempDir::Read(path);
    auto decoded = eng::TextureAsset::Decode("t.png", bytes, &error);
    ASSERT_NE(decoded, nullptr) << error;
    const std::vector<std::uint8_t>& pixels = decoded->Pixels();  // rows top to bottom
    EXPECT_EQ(std::vector<int>(pixels.begin(), pixels.begin() + 4), (std::vector<int>{255, 0, 0, 255}));
    // The colour next to an alpha of 128 comes back as 255, so it is not multiplied by the alpha
    // on the way.
    EXPECT_EQ(std::vector<int>(pixels.end() - 4, pixels.end()), (std::vector<int>{0, 0, 255, 128}));
}

TEST(TextureTest, SamplingFiltersBetweenTexelCentresAndWrapsOrClamps) {
    eng::Texture texture("ramp", 2, 1);
    texture.SetPixel(0, 0, {0, 0, 0, 1});
    texture.SetPixel(1, 0, {1, 0, 0, 1});
    // Two texels have their centres at u = 0.25 and 0.75, so 0.5 lies midway and gives half of
    // each, while 0.25 gives the first alone.
    EXPECT_FLOAT_EQ(texture.Sample(0.5f, 0.5f).r, 0.5f);
    EXPECT_FLOAT_EQ(texture.Sample(0.25f, 0.5f).r, 0.0f);
    // Repeat: left of the first centre blends towards the last texel.
    EXPECT_FLOAT_EQ(texture.Sample(0.0f, 0.5f).r, 0.5f);
    texture.SetWrapMode(eng::TextureWrapMode::Clamp);
    // With clamping there is no texel to the left to blend with, so the first one's 0 stays.
    EXPECT_FLOAT_EQ(texture.Sample(0.0f, 0.5f).r, 0.0f);
    texture.SetFilterMode(eng::TextureFilterMode::Point);
    // Point takes the texel that 0.6 * 2 = 1.2 falls in, the second; filtering would have given
    // (0.6 - 0.25) / 0.5 = 0.7.
    EXPECT_FLOAT_EQ(texture.Sample(0.6f, 0.5f).r, 1.0f);
}

}  // namespace
