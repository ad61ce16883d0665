/*
 * Checks the HUD overlays from the script side: what Lua can call, what it reads back, and what a
 * patch changes for native code. Each test runs chunks of Lua through Run, which hands back an
 * error text, so an empty string means that the chunk went through. Lua globals carry state from
 * one chunk to the next and out to C++ through Global. The tests then look up the native objects
 * by name and step frames to compare both sides.
 */
#include <gtest/gtest.h>

#include "tests/src/scripting/ScriptTestSupport.h"

#include <string>

#include "engine/bindings/EngineBindings.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/PatchSlot.h"
#include "engine/script/ScriptBindings.h"
#include "engine/tween/TweenBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/MeshText.h"
#include "src/ui/UIBindings.h"
#include "tests/src/ui/HudWorld.h"

namespace thimbra::test {
namespace {

// Scripts drive the overlays by their native names, and patches replace their operations.
class UIBindingsTest : public WithScriptEnv<HudWorld> {
protected:
    // The world comes first because the closing chunk finds its canvas by path. The bindings are
    // added before ApplyAll puts them into this test's Lua state, and the demo overlays exist
    // before the chunk fetches them. The globals hud, monster and overlay are what the tests build
    // on; the monster at (2, 1, 0) is the point (200, 100) of the HUD layer.
    void SetUp() override {
        HudWorld::SetUp();
        eng::AddEngineScriptBindings();
        eng::AddTweenScriptBindings();
        AddUIScriptBindings();
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings());
        eng::bind::InstallPatchTable(env_.State());
        Pawn({2, 1, 0}, "monster");
        MakeFromContent("ui_pawn_hud", *hud_);
        MakeFromContent("ui_operation", *hud_);
        ASSERT_EQ(Run("hud = SceneObject.Find('UIRoot/Canvas/HudLayer'):GetComponent('RectTransform')\n"
                      "monster = SceneObject.Find('monster')\n"
                      "overlay = SceneObject.Find('ui_pawn_hud'):GetComponent('UIPawnScript')"),
                  "");
    }
    // The patch registry is one shared instance, so a patch left in it would outlast the test. The
    // patches go before the world is torn down, while the Lua state they belong to is still there.
    void TearDown() override {
        eng::bind::PatchRegistry::Instance().RemoveAll(env_.State());
        HudWorld::TearDown();
    }
    void ExpectPosition(const eng::SceneObject& overlay, eng::Vector2 expected) {
        const eng::Vector2 at = overlay.GetComponent<eng::RectTransform>()->AnchoredPosition();
        EXPECT_NEAR(at.x, expected.x, 1e-2f);
        EXPECT_NEAR(at.y, expected.y, 1e-2f);
    }
};

TEST_F(UIBindingsTest, ScriptsConvertPositionsAndFeedTheOverlays) {
    ASSERT_EQ(Run("ok, point = UITool.CheckWorldPositionToLocalRect(hud, Vector3(2, 1, 0))\n"
                  "x, y = point.x, point.y\n"
                  "same = UITool.camera == SceneObject.Find('UIRoot/GuiCamera'):GetComponent('Camera')\n"
                  "overlay:Init(hud, monster, true, true)\n"
                  "overlay:SetMonsterHPValue(50, 100)\n"
                  "overlay:ShowSP(3, 10)\n"
                  "at = overlay.transform.sceneObject:GetComponent('RectTransform').anchoredPosition\n"
                  "text = UITool.CastNumToUIText(-12, 'w')"),
              "");
    EXPECT_TRUE(Global<bool>("ok"));
    EXPECT_NEAR(Global<float>("x"), 200, 1e-2f);
    EXPECT_NEAR(Global<float>("y"), 100, 1e-2f);
    EXPECT_TRUE(Global<bool>("same"));
    EXPECT_EQ(Global<std::string>("text"), "-12");
    ASSERT_EQ(Run("ay = at.y"), "");
    // The overlay sits 75 above the converted point: 100 + 75.
    EXPECT_NEAR(Global<float>("ay"), 175, 1e-2f);
    eng::SceneObject* overlay = GetEngine().FindObject("ui_pawn_hud");
    // The shown hit points climb over time: one frame in the text is at most 2, and by 1.6 seconds
    // it has reached 50.
    StepFrames(1);
    EXPECT_LE(std::stoi(Part<eng::MeshText>(*overlay, "hp/m_text")->GetText()), 2) << "counting up to 50 from 0";
    StepUntilTime(1.6f);
    EXPECT_EQ(Part<eng::MeshText>(*overlay, "hp/m_text")->GetText(), "50");
}

TEST_F(UIBindingsTest, PatchesReplaceTheOverlaysOperationsAlsoForNativeCallers) {
    // The replacements give results that native code would not: the prefix stands before the
    // number, and the conversion yields (7, 8) whatever the world point.
    ASSERT_EQ(Run("Patch.Install('UITool', 'CastNumToUIText', function(num, prefix) return prefix .. num end)\n"
                  "Patch.Install('UITool', 'CheckWorldPositionToLocalRect', function(rect, world)\n"
                  "  return true, Vector2(7, 8) end)\n"
                  "overlay:Init(hud, monster, true, true)\n"
                  "overlay:ShowSP(3, 10)"),
              "");
    eng::SceneObject* overlay = GetEngine().FindObject("ui_pawn_hud");
    // ShowSP(3, 10) writes its second number first. Both numbers carry the patch's prefix, which
    // shows that the native method goes through the patch as well.
    EXPECT_EQ(Part<eng::MeshText>(*overlay, "m_sp")->GetText(), "w10<sprite name=\"w-\">w3");
    // The patched point (7, 8) plus the overlay's own 75 upwards.
    ExpectPosition(*overlay, {7, 83});
    // With the native conversion back, a follow step would take the overlay to (200, 175). The
    // patched OnLateFrame only counts, so the overlay stays where it was and the count equals the
    // frames stepped.
    ASSERT_EQ(Run("Patch.Remove('UITool', 'CheckWorldPositionToLocalRect')\n"
                  "calls = 0\n"
                  "Patch.Install('UIPawnScript', 'OnLateFrame', function(self) calls = calls + 1 end)"),
              "");
    StepFrames(2);
    EXPECT_EQ(Global<int>("calls"), 2) << "the follow step is patched";
    ExpectPosition(*overlay, {7, 83});
}

TEST_F(UIBindingsTest, EveryPatchableHudClassOffersItsOperationsAndEventsReachScripts) {
    // The loop collects the classes that offer no operations, so a count of 0 means that each
    // listed class has some. The operation button is used without Init: its click reaches
    // OnOperate all the same.
    ASSERT_EQ(Run("empty = {}\n"
                  "for _, class in ipairs({'LevelProgress', 'Pagination', 'UIHintScript', 'UIHitNumScript',\n"
                  "    'UILocationScript', 'UINameplateScript', 'UIOperationScript', 'UIPawnScript', 'UITool'}) do\n"
                  "  if #Patch.Operations(class) == 0 then empty[#empty + 1] = class end\n"
                  "end\n"
                  "emptyCount = #empty\n"
                  "button = SceneObject.Find('ui_operation'):GetComponent('UIOperationScript')\n"
                  "operated = 0\n"
                  "button.OnOperate:AddListener(function() operated = operated + 1 end)"),
              "");
    EXPECT_EQ(Global<int>("emptyCount"), 0);
    Part<eng::Button>(*GetEngine().FindObject("ui_operation"), "content")->Click();
    EXPECT_EQ(Global<int>("operated"), 1);
}

TEST_F(UIBindingsTest, ScriptsTweenFillsCountersAndPositionsWithSnappingDelaysAndUnscaledTime) {
    // A time scale of 0 stops game time, so each tween needs SetUnscaledTime to move at all. Init
    // is not called on the overlay here, so it has no target whose position would overwrite the
    // tweened one.
    ASSERT_EQ(Run("bar = SceneObject.Find('ui_pawn_hud')\n"
                  "fill = bar.transform:Find('hp/cur').sceneObject:GetComponent('Image')\n"
                  "number = bar.transform:Find('hp/m_text').sceneObject:GetComponent('MeshText')\n"
                  "rect = bar:GetComponent('RectTransform')\n"
                  "Time.timeScale = 0\n"
                  "UiTweens.Fill(fill, 0.25, 0.5):SetUnscaledTime(true)\n"
                  "UiTweens.Count(number, 3, 9, 0.5):SetUnscaledTime(true)\n"
                  "move = UiTweens.AnchorPos(rect, Vector2(10.4, -3.6), 1):SetSnapping(true):SetDelay(0.5)\n"
                  "move:SetUnscaledTime(true)"),
              "");
    StepFrames(30);
    ASSERT_EQ(Run("fillAmount = fill.fillAmount; counted = number.text"), "");
    EXPECT_FLOAT_EQ(Global<float>("fillAmount"), 0.25f) << "on unscaled time while the game is paused";
    EXPECT_EQ(Global<std::string>("counted"), "9");
    // The move waits 0.5 seconds and runs for 1, while the 30 + 70 frames make about 1.67 seconds.
    // Snapping rounds (10.4, -3.6) to (10, -4).
    StepFrames(70);
    ASSERT_EQ(Run("x, y = rect.anchoredPosition.x, rect.anchoredPosition.y"), "");
    EXPECT_FLOAT_EQ(Global<float>("x"), 10);
    EXPECT_FLOAT_EQ(Global<float>("y"), -4);
}

}  // namespace
}  // namespace thimbra::test
