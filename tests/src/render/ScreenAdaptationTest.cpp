/*
 * Checks the parts that fit the picture to the screen, along with the mixer switches, the shader
 * clock and the lightmaps of templates. The screen figures are shared static values in Adapt,
 * taken once from the screen; the camera, UI camera and image adapters turn them into a rectangle
 * as soon as they are added. A test therefore sets the screen first and adds components
 * afterwards. Components whose data comes from a template are parsed from JSON and instantiated,
 * and their effect is read back from the audio or render system.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/RawImage.h"
#include "src/render/Adapt.h"
#include "src/render/AudioMixerScript.h"
#include "src/render/CameraAdapt.h"
#include "src/render/PrefabLightmapData.h"
#include "src/render/RawImageAdapt.h"
#include "src/render/RenderTextureCamera.h"
#include "src/render/ShaderGlobal.h"
#include "src/render/UICameraAdapt.h"
#include "tests/src/render/RenderTestWorld.h"

namespace thimbra {
namespace {

using test::TexelAt;

class ScreenAdaptationTest : public test::RenderTestWorld {
protected:
    // A change of resolution alone leaves the figures as they were, so they are reset after it and
    // then belong to the new size.
    void UseScreen(int width, int height) {
        GetEngine().GetScreen().SetResolution(width, height, true);
        Adapt::Reset();
    }
};

TEST_F(ScreenAdaptationTest, TheSideBarsKeepTheDesignRatioOnWiderScreensOnly) {
    struct Case {
        int width, height;
        bool bars;
        // The screen's height over its width, divided by the design's 1334 / 750: 2048 / 1536 =
        // 1.33333, and over 1.77867 this is 0.74963. Values above 1 mean a screen narrower than
        // the design.
        float pictureWidth;  // CameraRectWidthRate
    };
    // The third case is the boundary: a screen of exactly the design ratio gets no bars.
    const Case cases[] = {{1080, 1920, true, 0.99950f},  // ratio 1.7778, just below 1.7787: bars of 0.025 %
                          {1536, 2048, true, 0.74963f},  // ratio 1.3333: bars of 12.5 % on each side
                          {750, 1334, false, 1.0f},
                          {1080, 2340, false, 1.21814f}};
    for (const Case& c : cases) {
        UseScreen(c.width, c.height);
        EXPECT_FLOAT_EQ(Adapt::DevRate(), 1334.0f / 750.0f);
        EXPECT_EQ(Adapt::WidthBlackAdapt(), c.bars) << c.width << " x " << c.height;
        EXPECT_NEAR(Adapt::CameraRectWidthRate(), c.pictureWidth, 1e-5) << c.width << " x " << c.height;
        EXPECT_NEAR(Adapt::CameraRectHeightRate() * Adapt::CameraRectWidthRate(), 1, 1e-5);

        eng::SceneObject& cameraObject = Spawn("camera");
        auto& camera = cameraObject.AddComponent<eng::Camera>();
        cameraObject.AddComponent<CameraAdapt>();
        eng::SceneObject& uiObject = Spawn("ui camera");
        auto& uiCamera = uiObject.AddComponent<eng::Camera>();
        uiObject.AddComponent<UICameraAdapt>();
        eng::SceneObject& imageObject = Spawn("image");
        auto& image = imageObject.AddComponent<eng::RawImage>();
        imageObject.AddComponent<RawImageAdapt>();
        // The bars share the rest of the width equally: for 0.74963 the picture starts at 0.12518.
        // Without bars the rectangle stays full, even where the rate is above 1.
        const eng::Rect expected = c.bars ? eng::Rect{(1 - c.pictureWidth) / 2, 0, c.pictureWidth, 1} : eng::Rect{0, 0, 1, 1};
        // The viewports of both cameras and the image's texture rectangle have to agree. No frame
        // has passed since the adapters were added, so they do their work on being added.
        for (const eng::Rect& rect : {camera.ViewportRect(), uiCamera.ViewportRect(), image.UvRect()}) {
            EXPECT_NEAR(rect.x, expected.x, 1e-5);
            EXPECT_NEAR(rect.width, expected.width, 1e-5);
            EXPECT_EQ(rect.y, 0);
            EXPECT_EQ(rect.height, 1);
        }
        eng::Destroy(cameraObject);
        eng::Destroy(uiObject);
        eng::Destroy(imageObject);
        // The frame lets the destruction take effect before the next case changes the screen.
        StepFrames(1);
    }
}

TEST_F(ScreenAdaptationTest, TheFiguresAreTakenOnceAndScriptsMayChangeThem) {
    UseScreen(1536, 2048);
    EXPECT_EQ(Adapt::ScreenWidth(), 1536);
    GetEngine().GetScreen().SetResolution(750, 1334, true);
    EXPECT_EQ(Adapt::ScreenWidth(), 1536) << "a later resolution change leaves them";
    EXPECT_TRUE(Adapt::WidthBlackAdapt());
    // A rate of 2 is above the design's 1.7787, so the bars go: the answer is worked out from the
    // current figures at each call and not kept.
    Adapt::SetScreenRate(2);
    EXPECT_FALSE(Adapt::WidthBlackAdapt()) << "it follows the figures it is made of";
    // The design height stays 1334, so the ratio becomes 1334 / 1000.
    Adapt::SetDevWidth(1000);
    EXPECT_FLOAT_EQ(Adapt::DevRate(), 1.334f);
    EXPECT_FLOAT_EQ(Adapt::SafeAreaY(), 20);
}

TEST_F(ScreenAdaptationTest, AnAdaptedCameraBlacksOutTheBarsOfItsTarget) {
    UseScreen(1536, 2048);
    // The bars come from the screen's figures and not from the target's own shape: 40 x 0.12518 is
    // about 5 columns on each side, so columns 1 and 38 lie in the bars and 20 in the picture.
    eng::Camera& camera = MakeCamera(40, 10, eng::Color::White());
    camera.Owner().AddComponent<CameraAdapt>();
    camera.TargetTexture()->Fill({1, 0, 0, 1});  // what an earlier frame left
    // The target was filled with red, so black at the sides shows that the bars are painted and
    // not just left out.
    StepFrames(1);
    const eng::RenderTexture& image = *camera.TargetTexture();
    EXPECT_EQ(TexelAt(image, 1, 5), (std::vector<int>{0, 0, 0, 255})) << "a bar";
    EXPECT_EQ(TexelAt(image, 38, 5), (std::vector<int>{0, 0, 0, 255})) << "the other bar";
    EXPECT_EQ(TexelAt(image, 20, 5), (std::vector<int>{255, 255, 255, 255})) << "the picture";
}

TEST_F(ScreenAdaptationTest, TheRenderTextureCameraCorrectsItsViewForTheRatioAndReleasesItsTexture) {
    UseScreen(1920, 1080);
    eng::SceneObject& object = Spawn("role_camera");
    auto& camera = object.AddComponent<eng::Camera>();
    auto& textureCamera = object.AddComponent<RenderTextureCamera>();
    int resized = 0;
    textureCamera.OnResize.AddListener([&resized] { ++resized; });
    // No frame is stepped before the checks below, so the resize count holds just the two explicit
    // calls.
    textureCamera.GenRenderTexture(1920, 1080);
    EXPECT_NEAR(camera.FieldOfView(), 15.81f, 0.005f);  // 50 x 0.5622189 / 1.7777778
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 50 * 0.5622189f / (1920.0f / 1080.0f));
    ASSERT_NE(textureCamera.RenderTexture(), nullptr);
    EXPECT_EQ(camera.TargetTexture(), textureCamera.RenderTexture());
    EXPECT_EQ(textureCamera.RenderTexture()->DepthBits(), 8);
    EXPECT_EQ(textureCamera.GetScreenHeight(), 1080);
    // Holding a shared pointer keeps the first texture alive, so the comparison below can't match
    // a new texture at a reused address.
    const std::shared_ptr<eng::RenderTexture> first = textureCamera.RenderTexture();

    // This ratio is the inverse of the factor's own, 750 / 1334 = 0.5622189, so the two cancel out
    // and leave the full 50 degrees.
    textureCamera.GenRenderTexture(750, 1334);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 50 * 0.5622189f / (750.0f / 1334.0f)) << "the design ratio gives fov";
    EXPECT_EQ(resized, 2);
    eng::RenderTexturePool& pool = Render().Pool();
    EXPECT_EQ(pool.InUse(), 1u) << "the first texture went back before the second was taken";
    EXPECT_EQ(textureCamera.RenderTexture(), first) << "and, of the same size, was the one taken again";

    // Just the component is destroyed. The camera stays, so that the test can see its target
    // cleared once the frame has carried out the destruction.
    eng::Destroy(textureCamera);
    StepFrames(1);
    EXPECT_EQ(pool.InUse(), 0u);
    EXPECT_EQ(camera.TargetTexture(), nullptr);
}

TEST_F(ScreenAdaptationTest, TheMixerSwitchesSetTheVolumesInDecibels) {
    std::string error;
    // The template names the mixer by a string, and instantiating has to resolve it to the audio
    // system's own object, which is why addresses are compared below.
    const auto mixer = eng::Template::Parse(
        R"({"objects": [{"name": "audio", "components": [{"type": "AudioMixerScript", "mixer": "GameMixer"}]}]})",
        "audio.prefab", error);
    ASSERT_TRUE(mixer) << error;
    auto* script = mixer->Instantiate()->GetComponent<AudioMixerScript>();
    ASSERT_NE(script, nullptr);
    eng::AudioMixer& game = eng::AudioSystem::Of(GetEngine()).Mixer("GameMixer");
    EXPECT_EQ(script->mixer, &game);
    script->SetBGMOn(false);
    // GetFloat returns an optional, so the comparison also fails if the parameter was not set. Off
    // is -80 dB, an amplitude of 1 / 10000; on is -2 dB for the music, about 0.79.
    EXPECT_EQ(game.GetFloat("BGMVolume"), std::optional<float>(-80));
    script->SetBGMOn(true);
    EXPECT_EQ(game.GetFloat("BGMVolume"), std::optional<float>(-2));
    script->SetAudioOn(false);
    EXPECT_EQ(game.GetFloat("AudioVolume"), std::optional<float>(-80));
}

TEST_F(ScreenAdaptationTest, TheShaderClockRunsOnUnscaledTime) {
    Spawn("clock").AddComponent<ShaderGlobal>();
    GetEngine().GetClock().SetTimeScale(0);
    // Scaled time stands still, while 8 x 0.125 s of unscaled time make exactly 1. The frame in
    // which the component starts counts as well.
    StepFrames(8, 0.125f);
    EXPECT_FLOAT_EQ(Render().Globals().GetFloat(ShaderGlobal::kUnscaledTime), 1.0f);
}

TEST_F(ScreenAdaptationTest, ATemplatesLightmapsFollowThoseTheSceneHas) {
    auto sceneLightmap = std::make_shared<eng::Texture>("scene_light", 2, 2);
    // One lightmap is already there, so the template's own begin at index 1.
    Render().SetLightmaps({{sceneLightmap, nullptr}});
    // The template refers to its textures by these names, so they have to be in the library before
    // it is instantiated.
    eng::TextureLibrary::Instance().Add("room/light_0.png", std::make_shared<eng::Texture>("room/light_0.png", 2, 2));
    eng::TextureLibrary::Instance().Add("room/light_1.png", std::make_shared<eng::Texture>("room/light_1.png", 2, 2));
    eng::TextureLibrary::Instance().Add("room/dir_0.png", std::make_shared<eng::Texture>("room/dir_0.png", 2, 2));
    std::string error;
    // The data has gaps on purpose: a renderer called "gone" that no object matches, which is
    // passed over, and one direction map for two colour maps, which leaves the second without.
    const auto room = eng::Template::Parse(R"({"objects": [{"name": "room",
        "components": [{"type": "PrefabLightmapData",
            "m_RendererInfo": [{"renderer": "floor", "lightmapIndex": 1, "lightmapOffsetScale": [0.5, 0.5, 0.25, 0]},
                               {"renderer": "gone", "lightmapIndex": 0}],
            "m_LightmapsColor": ["room/light_0.png", "room/light_1.png"],
            "m_LightmapsDir": ["room/dir_0.png"]}],
        "children": [{"name": "floor", "components": [{"type": "MeshRenderer"}]}]}]})",
                                           "room.prefab", error);
    ASSERT_TRUE(room) << error;
    eng::SceneObject* placed = room->Instantiate();
    const auto& lightmaps = Render().Lightmaps();
    ASSERT_EQ(lightmaps.size(), 3u);
    EXPECT_EQ(lightmaps[0].lightmapColor, sceneLightmap);
    EXPECT_EQ(lightmaps[1].lightmapColor->Name(), "room/light_0.png");
    EXPECT_EQ(lightmaps[1].lightmapDir->Name(), "room/dir_0.png");
    EXPECT_EQ(lightmaps[2].lightmapColor->Name(), "room/light_1.png");
    EXPECT_EQ(lightmaps[2].lightmapDir, nullptr);
    const auto* floor = placed->GetTransform().Find("floor")->Owner().GetComponent<eng::MeshRenderer>();
    // The template's index 1 is moved by the one lightmap the scene already had: 1 + 1 = 2.
    EXPECT_EQ(floor->LightmapIndex(), 2);
    EXPECT_EQ(floor->LightmapScaleOffset(), (eng::Vector4{0.5f, 0.5f, 0.25f, 0}));
    room->Instantiate();
    EXPECT_EQ(Render().Lightmaps().size(), 5u) << "each instance appends its own";
    // The library is a single shared instance, so the textures are taken out again for the tests
    // that follow.
    eng::TextureLibrary::Instance().Clear();
}

}  // namespace
}  // namespace thimbra
