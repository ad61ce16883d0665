/*
 * Runs the screen and interface effects in a small rendered world and compares their clocks,
 * fields, material properties and output texels with numbers worked out by hand. Some tests add an
 * effect component, start it and step frames, so that its curves reach the material; others set a
 * shader's properties directly and blit one small texture into another. Frame steps are mostly
 * binary fractions such as 1/64 or 0.0625, whose sums carry no rounding, so a run ends on a known
 * frame. Time scale 0 serves to tell effects that follow scaled time from those that follow
 * unscaled time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "src/render/BgBlurEffect.h"
#include "src/render/BlurBGFade.h"
#include "src/render/BlurPass.h"
#include "src/render/EffectShaders.h"
#include "src/render/FogWithDepthTexture.h"
#include "src/render/HollowMaskEffect.h"
#include "src/render/PassThroughEffect.h"
#include "src/render/RotationDistortEffect.h"
#include "src/render/WaterWaveEffect.h"
#include "tests/src/render/RenderTestWorld.h"

namespace thimbra {
namespace {

using eng::AnimationCurve;
using eng::Color;
using eng::RenderTexture;
using test::PutTexel;
using test::TexelAt;

// Makes a new material on every call, so a test can set properties without touching another
// test's. Find's result is dereferenced, so the name must already be registered, as the recording
// blur test does before it calls this.
std::shared_ptr<eng::Material> EffectMaterial(const char* shaderName) {
    return std::make_shared<eng::Material>(*eng::Shader::Find(shaderName));
}

// Both ends carry the same value, so an effect reads that value wherever its clock stands between
// 0 and 1, and a test can compare against a fixed number.
AnimationCurve Constant(float value) { return AnimationCurve::Linear(0, value, 1, value); }

class TransitionEffectsTest : public test::RenderTestWorld {
protected:
    // Screen positions in the tests are measured against this size: a ripple at (540, 960) starts
    // at (0.5, 0.5), an iris at (540, 480) is centred on (0.5, 0.25).
    TransitionEffectsTest() : RenderTestWorld(1080, 1920) {}

    // An interface image with the iris material, and the iris on it.
    HollowMaskEffect& MakeIris() {
        // The image and its material go on before the effect, because a test reads _Radius
        // straight after this call, with no frame in between for the effect to catch up. The
        // curves stay at 1, so a size change seen later comes from the closing alone.
        eng::SceneObject& object = Spawn("mask");
        object.AddComponent<eng::Image>().SetMaterial(EffectMaterial(EffectShaders::kHollowMask));
        auto& iris = object.AddComponent<HollowMaskEffect>();
        iris.hollowRadiusCurve = Constant(1);
        iris.blendWidthCurve = Constant(1);
        return iris;
    }
    // Goes through the image on the same object, so the checks cover what the image is drawn with
    // and not just the effect's own fields.
    const eng::Material& MaterialOf(const HollowMaskEffect& iris) { return *iris.GetComponent<eng::Image>()->GetMaterial(); }
};

// At time scale 0 the run is held at its first moment while its curves are still applied and
// drawn. At time scale 1 the same run goes on to its end, where the properties return to 0.
TEST_F(TransitionEffectsTest, APassThroughHoldsAtTimeScaleZeroDrawsItsMasksAndEndsNeutral) {
    eng::Camera& camera = MakeCamera(8, 8, Color::White());
    auto& effect = camera.Owner().AddComponent<PassThroughEffect>();
    effect.material = EffectMaterial(EffectShaders::kPassThrough);
    effect.passThoughTime = 1;
    effect.scaleCurve = Constant(1);
    effect.distortCurve = Constant(1);
    effect.distortCurveFactor = 0.5f;
    effect.maskTopRateCurve = Constant(0.25f);
    effect.maskBottomRateCurve = Constant(0.125f);

    GetEngine().GetClock().SetTimeScale(0);
    effect.Play();
    StepFrames(120);
    EXPECT_FLOAT_EQ(effect.Clock(), 0) << "a time scale of 0 holds the clock";
    EXPECT_FLOAT_EQ(effect.distortFactor, 0.2f);
    // The distort curve stands at 1, so the strength equals distortCurveFactor.
    EXPECT_FLOAT_EQ(effect.distortStrength, 0.5f);
    // With 8 rows the centres lie at (y + 0.5) / 8. Row 0 at 0.0625 is below 0.125 and row 1 at
    // 0.1875 is not; row 5 at 0.6875 is under 0.75 and row 6 at 0.8125 is over it.
    const RenderTexture& image = *camera.TargetTexture();
    // Texel rows centred above 1 - 0.25 and below 0.125 are masked.
    for (int y : {0, 6, 7}) EXPECT_EQ(TexelAt(image, 3, y), (std::vector<int>{0, 0, 0, 255})) << "row " << y;
    for (int y : {1, 3, 5}) EXPECT_EQ(TexelAt(image, 3, y), (std::vector<int>{255, 255, 255, 255})) << "row " << y;

    GetEngine().GetClock().SetTimeScale(1);
    StepFrames(65, 1.0f / 64);  // the 64th reaches the duration; the 65th ends the run
    EXPECT_FLOAT_EQ(effect.Clock(), 1.0f);
    const eng::Material& material = *effect.material;
    for (const char* property : {"_DistortStrength", "_DistortFactor", "_MaskTopRate", "_MaskBottomRate"}) {
        EXPECT_EQ(material.GetFloat(property), 0) << property;
    }
    // Row 7 was masked black during the run, so white here shows that the neutral values also
    // reached the drawn image.
    EXPECT_EQ(TexelAt(image, 3, 7), (std::vector<int>{255, 255, 255, 255}));
}

TEST_F(TransitionEffectsTest, ASwirlRunsItsTwoCurvesOverItsTimeAndEndsAtZero) {
    auto& swirl = MakeCamera(4, 4).Owner().AddComponent<RotationDistortEffect>();
    // The rotation curve rises from 0 to 1 over the run, so at 1.5 s of 3 it stands at 0.5. A
    // factor of 5 there corresponds to 10 at the curve's full value.
    swirl.rotationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    swirl.distortCurve = Constant(1);
    swirl.StartPassThoughEffect();
    StepFrames(96, 1.0f / 64);  // 1.5 s of 3
    EXPECT_FLOAT_EQ(swirl.distortFactor, 5.0f);
    EXPECT_FLOAT_EQ(swirl.distortStrength, 0.1f);
    // 96 + 97 = 193 steps: the 192nd brings the clock to 3 s, and one more lets the effect write
    // its zeros.
    StepFrames(97, 1.0f / 64);
    EXPECT_EQ(swirl.distortFactor, 0);
    EXPECT_EQ(swirl.distortStrength, 0);
}

// Left half black, right half white, swirled by pi at the middle: a texel just right of the middle reads from
// the turned position (146 degrees round at its distance), on the black side; beyond the reach nothing turns.
TEST_F(TransitionEffectsTest, TheSwirlTurnsTexelsNearItsCentreAndLeavesTheFarOnes) {
    // Texel (35, 32) has its centre at (0.5547, 0.5078), about 0.055 from the middle, while (63,
    // 2) lies about 0.67 away. Both are white in the source, so a black result can come from the
    // turn alone.
    RenderTexture source(64, 64), destination(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) PutTexel(source, x, y, x < 32 ? std::vector<int>{0, 0, 0, 255} : std::vector<int>{255, 255, 255, 255});
    }
    auto material = EffectMaterial(EffectShaders::kRotationDistort);
    material->SetFloat("_DistortFactor", 3.14159265f);
    material->SetFloat("_DistortStrength", 0);
    eng::Graphics::Blit(source, destination, *material);
    EXPECT_EQ(TexelAt(destination, 35, 32), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(TexelAt(destination, 63, 2), (std::vector<int>{255, 255, 255, 255}));
    // The same blit with a factor of 0 is the control: it shows that the black texel above came
    // from the factor and not from the blit itself.
    material->SetFloat("_DistortFactor", 0);
    eng::Graphics::Blit(source, destination, *material);
    EXPECT_EQ(TexelAt(destination, 35, 32), (std::vector<int>{255, 255, 255, 255})) << "no turn, no change";
}

// The component is built from a template here, so the checks also cover that roarWaveWidth and the
// material's shader name are read from the JSON.
TEST_F(TransitionEffectsTest, ARippleStartsAtItsScreenPointAndItsFrontMovesAtTheOrdinarySpeed) {
    std::string error;
    const auto effect = eng::Template::Parse(R"({"objects": [{"name": "camera", "components": [{"type": "Camera"},
        {"type": "WaterWaveEffect", "roarWaveWidth": 0.7, "material": {"shader": "Thimbra/WaterWave"}}]}]})",
                                             "camera.prefab", error);
    // A failed parse leaves nothing to instantiate, so the test stops here and prints the parser's
    // message.
    ASSERT_TRUE(effect) << error;
    eng::SceneObject* object = effect->Instantiate();
    object->GetComponent<eng::Camera>()->SetTargetTexture(std::make_shared<RenderTexture>(8, 8));
    auto& wave = *object->GetComponent<WaterWaveEffect>();
    StepFrames(1);
    EXPECT_FLOAT_EQ(wave.material->GetFloat("_waveWidth"), 0.7f) << "the roar set is active at creation";
    wave.Play(540, 960);
    EXPECT_EQ(wave.StartPosition(), (eng::Vector4{0.5f, 0.5f, 0, 0}));
    // 32 steps of 1/32 s make exactly one second, so the distance reached equals the speed, 0.3 a
    // second.
    StepFrames(32, 1.0f / 32);
    EXPECT_NEAR(wave.material->GetFloat("_curWaveDis"), 0.3f, 1e-5) << "a second later";
    EXPECT_FLOAT_EQ(wave.material->GetFloat("_waveWidth"), 0.3f);
    EXPECT_EQ(wave.material->GetVector("_startPos"), (eng::Vector4{0.5f, 0.5f, 0, 0}));

    // If this speed drove the front, it would stand at 5 after the next second. The expected 0.3
    // shows that it does not, while the width does switch to the roar value of 0.7. The start
    // point is the top-left corner: 0 / 1080 and 1920 / 1920.
    wave.roarWaveSpeed = 5;
    wave.PlayRoar(0, 1920);
    StepFrames(32, 1.0f / 32);
    EXPECT_EQ(wave.StartPosition(), (eng::Vector4{0, 1, 0, 0}));
    EXPECT_NEAR(wave.material->GetFloat("_curWaveDis"), 0.3f, 1e-5) << "roar waves move at the ordinary speed";
    EXPECT_FLOAT_EQ(wave.material->GetFloat("_waveWidth"), 0.7f);
}

// What the battle root's PlayWaterWave and PlayRoar do with a monster's position.
TEST_F(TransitionEffectsTest, AWorldPointStartsTheRippleWhereTheCameraSeesIt) {
    eng::Camera& camera = Spawn("battle camera").AddComponent<eng::Camera>();
    auto& wave = camera.Owner().AddComponent<WaterWaveEffect>();
    // The camera keeps its default place and direction, so a point 5 along z lies straight ahead
    // and must land in the middle of the screen.
    wave.PlayAtWorldPoint(camera, {0, 0, 5});
    EXPECT_NEAR(wave.StartPosition().x, 0.5f, 1e-5);
    EXPECT_NEAR(wave.StartPosition().y, 0.5f, 1e-5);
    // Half the view's height up and half its width right at that depth: the top-right corner of the screen.
    const float halfHeight = 5 * std::tan(camera.FieldOfView() * 0.5f * eng::kDeg2Rad);
    wave.PlayRoarAtWorldPoint(camera, {halfHeight * camera.Aspect(), halfHeight, 5});
    EXPECT_NEAR(wave.StartPosition().x, 1, 1e-4);
    EXPECT_NEAR(wave.StartPosition().y, 1, 1e-4);
}

TEST_F(TransitionEffectsTest, TheRippleMovesTexelsOnItsRingAndLeavesTheRestAlone) {
    RenderTexture source(64, 64), destination(64, 64);
    // Red holds x * 4 and green y * 4, at most 252, so no two texels share a colour and a shift by
    // a single texel shows.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) PutTexel(source, x, y, {x * 4, y * 4, 0, 255});
    }
    auto material = EffectMaterial(EffectShaders::kWaterWave);
    material->SetFloat("_distanceFactor", 0);
    material->SetFloat("_timeFactor", 0);
    material->SetFloat("_totalFactor", 100);  // sin(pi / 2) x 100 x 0.01: a full texture width at the ring's middle
    // The sine's angle is the distance times this factor, so at 0.25 from the start point it is pi
    // / 2, where the sine is 1 and the shift is largest.
    material->SetFloat("_distanceFactor", 3.14159265f / 2 / 0.25f);
    material->SetFloat("_waveWidth", 0.1f);
    material->SetFloat("_curWaveDis", 0.25f);
    material->SetVector("_startPos", {0.5f, 0.5f, 0, 0});
    eng::Graphics::Blit(source, destination, *material);
    // (48, 32) sits on the ring (0.2578 from the centre): it reads a texel pulled towards the centre side.
    EXPECT_NE(TexelAt(destination, 48, 32), TexelAt(source, 48, 32));
    // Off the ring, at the centre and in a corner, the image is unchanged.
    EXPECT_EQ(TexelAt(destination, 32, 32), TexelAt(source, 32, 32));
    // (32, 32) is about 0.011 from the start point and (2, 2) about 0.65, both well outside a ring
    // of width 0.1 around 0.25.
    EXPECT_EQ(TexelAt(destination, 2, 2), TexelAt(source, 2, 2));
}

TEST_F(TransitionEffectsTest, TheIrisRunsOnUnscaledTimeAndClosesLinearlyFromItsRadius) {
    HollowMaskEffect& iris = MakeIris();
    // There has been no Play and no frame yet: a new iris already sits at the hidden radius, at
    // which the blit test further down finds even a corner texel uncovered.
    EXPECT_FLOAT_EQ(MaterialOf(iris).GetFloat("_Radius"), HollowMaskEffect::kHiddenRadius);
    GetEngine().GetClock().SetTimeScale(0);
    iris.Play({540, 480}, 0.5f);
    StepFrames(9, 0.0625f);  // eight to reach the time, one to end the routine (it would share the next clock)
    EXPECT_FLOAT_EQ(iris.Clock(), 0.5f) << "at time scale 0";
    EXPECT_EQ(iris.Center(), (eng::Vector2{0.5f, 0.25f}));
    EXPECT_EQ(MaterialOf(iris).GetVector("_CenterPos"), (eng::Vector4{0.5f, 0.25f, 0, 0}));
    // Both curves stand at 1 and give 0.1 here, which is where the closing below starts from.
    EXPECT_FLOAT_EQ(iris.HollowRadius(), 0.1f);
    EXPECT_FLOAT_EQ(iris.BlendWidth(), 0.1f);

    GetEngine().GetClock().SetTimeScale(1);
    iris.PlayHollowClose({540, 960}, 0.5f);  // 0.1 at 0.2 a second; the call takes the last frame's step
    // The call's own step and these three make 4 x 0.0625 = 0.25 s, and 0.1 - 0.25 x 0.2 leaves
    // 0.05.
    StepFrames(3, 0.0625f);
    EXPECT_NEAR(iris.HollowRadius(), 0.05f, 1e-6);
    EXPECT_NEAR(MaterialOf(iris).GetFloat("_Radius"), 0.05f, 1e-6);
    StepFrames(4, 0.0625f);
    EXPECT_NEAR(iris.HollowRadius(), 0, 1e-6);
    EXPECT_NEAR(iris.BlendWidth(), 0, 1e-6);
    // Another 0.25 s at the same speed would take the radius to -0.05, so the exact 0 checks the
    // lower limit as well as the end of the routine.
    StepFrames(4, 0.0625f);
    EXPECT_EQ(iris.HollowRadius(), 0) << "never below 0, and kept after the routine";
}

TEST_F(TransitionEffectsTest, TheIrisCoversWhatLiesBeyondItsRadius) {
    RenderTexture source(32, 32), destination(32, 32);
    source.Fill(Color::White());
    auto material = EffectMaterial(EffectShaders::kHollowMask);
    material->SetVector("_CenterPos", {0.5f, 0.5f, 0, 0});
    material->SetFloat("_Radius", 0.25f);
    // Without a blend the edge is hard. (16, 16) is about 0.022 from the centre, inside the
    // radius, and shows the source; (1, 1) is about 0.64 away and turns opaque black.
    material->SetFloat("_BlendWidth", 0);
    eng::Graphics::Blit(source, destination, *material);
    EXPECT_EQ(TexelAt(destination, 16, 16), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(TexelAt(destination, 1, 1), (std::vector<int>{0, 0, 0, 255}));
    material->SetFloat("_Radius", HollowMaskEffect::kHiddenRadius);
    eng::Graphics::Blit(source, destination, *material);
    EXPECT_EQ(TexelAt(destination, 1, 1), (std::vector<int>{255, 255, 255, 255}));
}

TEST_F(TransitionEffectsTest, ApplyingTheBackgroundBlurTwiceKeepsItOnTheFirstCamera) {
    eng::Camera& first = MakeCamera(8, 8);
    eng::Camera& second = MakeCamera(8, 8);
    auto material = EffectMaterial(EffectShaders::kBgBlur);
    BgBlurEffect::ApplyEffect(nullptr, &first);
    EXPECT_EQ(BgBlurEffect::Instance(), nullptr);
    BgBlurEffect::ApplyEffect(material, nullptr);
    EXPECT_EQ(BgBlurEffect::Instance(), nullptr) << "no camera, no instance";

    BgBlurEffect::ApplyEffect(material, &first);
    BgBlurEffect* blur = BgBlurEffect::Instance();
    ASSERT_NE(blur, nullptr);
    // Holding a reference keeps the first copy alive after it is replaced, so the comparison below
    // cannot be misled by a new material at the same address.
    const std::shared_ptr<eng::Material> firstCopy = blur->m_material;
    EXPECT_NE(firstCopy, material) << "a copy";
    // The second call keeps the existing component on the first camera's object. It takes a fresh
    // copy of the material and points m_mainCamera at the second camera.
    BgBlurEffect::ApplyEffect(material, &second);
    EXPECT_EQ(BgBlurEffect::Instance(), blur);
    EXPECT_EQ(&blur->Owner(), &first.Owner());
    EXPECT_NE(blur->m_material, firstCopy);
    EXPECT_EQ(blur->m_mainCamera.Get(), &second);

    // The instance is given up at once, but the component leaves its object with the frame, so its
    // removal is checked after a step.
    BgBlurEffect::StopBgBlurEffect();
    EXPECT_EQ(BgBlurEffect::Instance(), nullptr);
    StepFrames(1);
    EXPECT_EQ(first.Owner().GetComponent<BgBlurEffect>(), nullptr);
}

// Records the blur size and image size each pass of a test blur shader is run with.
struct BlurRecord {
    // Static, so it is shared by the whole process: a test clears it just before the frame it
    // wants to read.
    static inline std::vector<std::string> passes;
    // The pass number is a template argument so that each pass has a plain function of its own to
    // register, which already knows its number.
    template <int Pass>
    static void Record(const eng::PassContext& context) {
        // An entry holds pass, blur size and source size, so "0 4 10x5" is the first pass at size
        // 4 on a 10 x 5 image. The cast to int drops a fraction of the blur size.
        passes.push_back(std::to_string(Pass) + " " + std::to_string(int(context.material.GetFloat("_BlurSize"))) + " " +
                         std::to_string(context.source.Width()) + "x" + std::to_string(context.source.Height()));
        // The image is handed on unblurred, so the next pass has something to read.
        eng::Graphics::Blit(context.source, context.destination);
    }
};

TEST_F(TransitionEffectsTest, TheBackgroundBlurSpreadsItsIterationsAtHalfResolution) {
    eng::ShaderDescription description;
    // The order counts: index 0 is the vertical pass and index 1 the horizontal one, matching the
    // numbers given to the two registrations below.
    description.passes = {"Vertical", "Horizontal"};
    eng::Shader::Register("Test/RecordingBlur", description);
    eng::FullScreenPasses::Register("Test/RecordingBlur", 0, &BlurRecord::Record<0>);
    eng::FullScreenPasses::Register("Test/RecordingBlur", 1, &BlurRecord::Record<1>);
    eng::Camera& camera = MakeCamera(20, 10);
    BgBlurEffect::ApplyEffect(EffectMaterial("Test/RecordingBlur"), &camera);
    BgBlurEffect::Instance()->iterations = 3;
    BlurRecord::passes.clear();
    StepFrames(1);
    // The first entry is already 10x5, so the 20 x 10 image is halved before the first blur pass.
    // Three iterations each run both passes, at sizes 1, 4 and 7, a step of 3 per iteration.
    EXPECT_EQ(BlurRecord::passes,
              (std::vector<std::string>{"0 1 10x5", "1 1 10x5", "0 4 10x5", "1 4 10x5", "0 7 10x5", "1 7 10x5"}));
    // Temporary textures taken from the pool during the frame must have been given back by its
    // end.
    EXPECT_EQ(Render().Pool().InUse(), 0u);
    BgBlurEffect::StopBgBlurEffect();
}

TEST(BlurPassTest, AnImpulseSpreadsByTheGaussianWeightsAtTheBlurSize) {
    struct Case {
        float blurSize;
        std::vector<int> offsets;  // of the taps from the impulse at row 20
    };
    // The taps lie at -2 to 2 times the blur size, so size 4 puts them on rows 12, 16, 20, 24 and
    // 28. The weights are the same for both sizes: a larger size spreads the taps without adding
    // more of them.
    for (const Case& c : {Case{1, {-2, -1, 0, 1, 2}}, Case{4, {-8, -4, 0, 4, 8}}}) {
        RenderTexture source(1, 41), destination(1, 41);
        PutTexel(source, 0, 20, {255, 255, 255, 255});
        Blur(source, destination, BlurAxis::Vertical, c.blurSize);
        const std::vector<int> expected = {14, 62, 103, 62, 14};  // 255 x 0.0545, 0.2442, 0.4026
        for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(TexelAt(destination, 0, 20 + c.offsets[k])[0], expected[k]);
        // The row just beyond the outermost tap stays black: row 17 at size 1, row 11 at size 4.
        EXPECT_EQ(TexelAt(destination, 0, 20 + c.offsets[0] - 1)[0], 0);
    }
    // Across a row the taps beyond the edge take the edge texel.
    RenderTexture row(3, 1), blurred(3, 1);
    row.Fill(Color::Black());
    PutTexel(row, 0, 0, {200, 0, 0, 255});
    Blur(row, blurred, BlurAxis::Horizontal, 1);
    EXPECT_EQ(TexelAt(blurred, 0, 0)[0], 140);  // 200 x (0.0545 + 0.2442 + 0.4026) = 140.26
    // The weights add up to 1 (0.4026 + 2 x 0.2442 + 2 x 0.0545), so an opaque row stays opaque.
    EXPECT_EQ(TexelAt(blurred, 0, 0)[3], 255);
}

TEST_F(TransitionEffectsTest, TheBackdropBlurFadesInOverASecondEachTimeItIsShown) {
    eng::SceneObject& panel = Spawn("panel");
    auto material = EffectMaterial(EffectShaders::kGrabPassBlur);
    // Set before the fade is added, because the fade takes the material's value as its target and
    // then writes smaller values over it.
    material->SetFloat("_Size", 6);
    panel.AddComponent<eng::Image>().SetMaterial(material);
    GetEngine().GetClock().SetTimeScale(0);
    auto& fade = panel.AddComponent<BlurBGFade>();
    EXPECT_FLOAT_EQ(fade.TargetSize(), 6);
    StepFrames(8, 0.0625f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Size"), 3) << "half a second of unscaled time";
    // 20 steps make 1.25 s in all, and the size stops at its target instead of running on to 7.5.
    StepFrames(12, 0.0625f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Size"), 6);
    panel.SetActive(false);
    panel.SetActive(true);
    StepFrames(4, 0.0625f);
    // Shown again it fades in anew: at once by the last frame's step, then four frames.
    EXPECT_FLOAT_EQ(material->GetFloat("_Size"), 1.875f);
}

TEST(FogTest, TheCornerRaysReachTheNearPlaneCornersAtDepthOne) {
    // This test has no fixture, so it makes the engine itself, before the scene object that will
    // live in it.
    eng::Engine engine;
    eng::Camera& camera = eng::SceneObject::Create("camera").AddComponent<eng::Camera>();
    // Half of 90 degrees has a tangent of 1, so at a near distance of 1 and a square aspect the
    // corners lie exactly 1 away from the axis on either side.
    camera.SetFieldOfView(90);
    camera.SetNearClipPlane(1);
    camera.SetAspect(1);
    const eng::Matrix4x4 rays = FogWithDepthTexture::FrustumCornersRay(camera);
    // The rows run bottom left, bottom right, top right, top left. With z at 1, a ray multiplied
    // by a depth gives the point at that depth. The fourth column is left unchecked.
    const float expected[4][3] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) EXPECT_NEAR(rays(row, column), expected[row][column], 1e-5) << row;
    }
}

}  // namespace
}  // namespace thimbra
