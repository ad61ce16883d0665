/*
 * Runs Lua chunks against the render bindings and checks what they did, from both sides. The
 * fixture fills a fresh Lua environment with the bindings; a test then runs a chunk, steps frames
 * or notifies the engine where needed, and reads the script's globals back in C++. Locals end with
 * their chunk, so whatever a later chunk or check needs is left in a global. The blur effect and
 * the lost-focus event are static and outlast a test, so they are cleaned up explicitly.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "engine/script/Convert.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/ScriptBindings.h"
#include "src/render/AutoSetGameQuality.h"
#include "src/render/BgBlurEffect.h"
#include "src/render/RenderBindings.h"
#include "tests/src/render/RenderTestWorld.h"

namespace thimbra {
namespace {

// Scripts drive the effects, quality and adaptation through their bindings, and patch the patchable ones.
class RenderBindingsTest : public test::RenderTestWorld {
protected:
    // The bindings have to be added before ApplyAll puts them into the environment, which as a
    // member is already built when this body runs. A screen of 1080 x 1920 is slightly wider than
    // the design ratio and so gets side bars.
    RenderBindingsTest() : RenderTestWorld(1080, 1920) {
        AddRenderScriptBindings();
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings());
    }
    // Stops a blur that a script has started. This body runs before the members and the base class
    // are destroyed, so the environment and the engine are still there.
    ~RenderBindingsTest() override { BgBlurEffect::StopBgBlurEffect(); }

    // An empty string means success, so that comparing with "" prints Lua's own message on a
    // failure. The "=" makes Lua use the chunk name as it stands.
    std::string Run(const std::string& chunk) {
        const auto failure = env_.DoString(chunk, "=test");
        return failure ? failure->message : "";
    }
    // The value is converted while it is still on the stack and then popped, which leaves the
    // stack as it was.
    template <class T>
    T Global(const char* name) {
        lua_getglobal(env_.State(), name);
        T value = eng::bind::Convert<T>::Get(env_.State(), -1);
        lua_pop(env_.State(), 1);
        return value;
    }

    eng::bind::LuaEnv env_{luaL_newstate()};
};

TEST_F(RenderBindingsTest, ScriptsReadTheScreenFiguresAndPlayTheEffects) {
    // The `or` reaches AddComponent because GetComponent gives nil for a component the object
    // lacks. The mixer script has no mixer here, and SetBGMOn still has to return without an
    // error. The last line keeps the pass in a global for the second chunk.
    ASSERT_EQ(Run("bars = Adapt.WidthBlackAdapt\n"
                  "rate = Adapt.DevRate\n"
                  "Adapt.SafeAreaY = 44\n"
                  "safe = Adapt.SafeAreaY\n"
                  "local camera = SceneObject.New('camera'):AddComponent('Camera')\n"
                  "camera.targetTexture = RenderTexture.GetTemporary(8, 8)\n"
                  "local pass = camera:GetComponent('PassThroughEffect') or camera.sceneObject:AddComponent('PassThroughEffect')\n"
                  "pass.material = Material('Thimbra/PassThrough')\n"
                  "pass.passThoughTime = 2\n"
                  "pass.distortCurve = AnimationCurve.Linear(0, 0, 1, 1)\n"
                  "pass.distortCurveFactor = 4\n"
                  "pass:Play()\n"
                  "local wave = camera.sceneObject:AddComponent('WaterWaveEffect')\n"
                  "wave:Play(270, 480)\n"
                  "local mask = SceneObject.New('mask')\n"
                  "local iris = mask:AddComponent('HollowMaskEffect')\n"
                  "iris:Play(Vector3(540, 960, 0), 0.5)\n"
                  "local mixer = SceneObject.New('audio'):AddComponent('AudioMixerScript')\n"
                  "mixerIsNil = mixer.mixer == nil\n"
                  "mixer:SetBGMOn(false)\n"
                  "passEffect = pass"),
              "");
    EXPECT_TRUE(Global<bool>("bars"));
    EXPECT_FLOAT_EQ(Global<float>("rate"), 1334.0f / 750.0f);
    EXPECT_FLOAT_EQ(Global<float>("safe"), 44);
    EXPECT_TRUE(Global<bool>("mixerIsNil"));
    // 64 frames of 1 / 64 s add up to exactly one second, half of the 2 s set for the pass.
    StepFrames(64, 1.0f / 64);
    // Read both from the component and from its material, to show that the computed strength also
    // reaches the shader.
    ASSERT_EQ(Run("strength = passEffect.distortStrength\n"
                  "drawn = passEffect.material:GetFloat('_DistortStrength')"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("strength"), 2) << "half of 2 s: curve 0.5 x 4";
    EXPECT_FLOAT_EQ(Global<float>("drawn"), 2);
}

TEST_F(RenderBindingsTest, TheQualityComponentAndTheBackgroundBlurArePatchable) {
    // Each patch is called once while installed and once after its removal. GetQualityLevel gives
    // 7 and then the real level 1. ApplyEffect is static, so its replacement gets the material and
    // the camera without a self; it just notes the shader's name, so no Instance exists until the
    // unpatched call makes one.
    ASSERT_EQ(Run("local quality = SceneObject.New('quality'):AddComponent('AutoSetGameQuality')\n"
                  "Patch.Install('AutoSetGameQuality', 'GetQualityLevel', function(self) return 7 end)\n"
                  "patched = quality:GetQualityLevel()\n"
                  "Patch.Remove('AutoSetGameQuality', 'GetQualityLevel')\n"
                  "quality:SetQualityLevel(1)\n"
                  "level = quality:GetQualityLevel()\n"
                  "quality:SetResolution(300)\n"
                  "width = Screen.width\n"
                  "applied = {}\n"
                  "Patch.Install('BgBlurEffect', 'ApplyEffect', function(mat, camera) applied[#applied + 1] = mat.shader.name end)\n"
                  "local camera = SceneObject.New('camera'):AddComponent('Camera')\n"
                  "BgBlurEffect.ApplyEffect(Material('Thimbra/BgBlur'), camera)\n"
                  "instance = BgBlurEffect.Instance\n"
                  "Patch.Remove('BgBlurEffect', 'ApplyEffect')\n"
                  "BgBlurEffect.ApplyEffect(Material('Thimbra/BgBlur'), camera)\n"
                  "blur = BgBlurEffect.Instance\n"
                  "lost = 0\n"
                  "AutoSetGameQuality.OnLostFocusEvent:AddListener(function() lost = lost + 1 end)"),
              "");
    EXPECT_EQ(Global<int>("patched"), 7);
    EXPECT_EQ(Global<int>("level"), 1);
    EXPECT_EQ(Global<int>("width"), 480);
    // The table and its first element are pushed and popped together at the end: the string's
    // pointer is to be used while the string is still on the stack.
    lua_getglobal(env_.State(), "applied");
    lua_rawgeti(env_.State(), -1, 1);
    EXPECT_STREQ(lua_tostring(env_.State(), -1), "Thimbra/BgBlur");
    lua_pop(env_.State(), 2);
    EXPECT_EQ(Run("assert(instance == nil, 'the patch replaced the body')\nassert(blur ~= nil)"), "");
    // No frame has been stepped in this test, and the loss of focus still reaches the listener
    // written in Lua.
    GetEngine().NotifyFocus(false);
    EXPECT_EQ(Global<int>("lost"), 1);
    // The listener holds a function of this test's environment, so it has to go before the
    // environment does. The script kept no id for it, hence the removal of them all.
    AutoSetGameQuality::OnLostFocusEvent.RemoveAllListeners();
}

TEST_F(RenderBindingsTest, TexturesAndMaterialsCrossAsSharedObjects) {
    // The asserts run inside Lua, where identity can be tested: GetTexture returns the very strip
    // that was set, and nil for an unknown property. The copied material keeps its own amount of
    // 0.25 while the first stays at 1. A strip of 4 x 2 is valid and 9 x 2 isn't, since 9 calls
    // for a height of 3. An unknown shader arrives as a Lua error that pcall can catch.
    EXPECT_EQ(Run("local strip = Texture('strip', 4, 2)\n"
                  "strip:SetPixel(3, 1, Color(1, 0.5, 0, 1))\n"
                  "local material = Material('Hidden/MLPE/MLPEColorGrading3DLUT')\n"
                  "material:SetTexture('_LutTex', strip)\n"
                  "assert(material:GetTexture('_LutTex') == strip)\n"
                  "assert(material:GetTexture('_Missing') == nil)\n"
                  "local copy = Material(material)\n"
                  "copy:SetFloat('_LutAmount', 0.25)\n"
                  "assert(material:GetFloat('_LutAmount') == 1 and copy:GetFloat('_LutAmount') == 0.25)\n"
                  "assert(MLPEColorGrading3DLUT.ValidDimensions(strip))\n"
                  "assert(not MLPEColorGrading3DLUT.ValidDimensions(Texture('wide', 9, 2)))\n"
                  "local grading = SceneObject.New('camera'):AddComponent('Camera').sceneObject:AddComponent('MLPEColorGrading3DLUT')\n"
                  "grading:Convert(strip)\n"
                  "assert(grading.converted3DLut.depth == 2)\n"
                  "local ok, message = pcall(Material, 'No/Such')\n"
                  "assert(not ok and message:find(\"no shader is registered as 'No/Such'\"))"),
              "");
}

}  // namespace
}  // namespace thimbra
