/*
 * Feeds JSON texts to the template parser and checks that their fields arrive in the UI
 * components. The main test parses a whole launch scene, instantiates it on a portrait screen and
 * reads the objects back by path, ending with a click on the dialog's button. The other test gives
 * a prefab a bad enumeration name and looks at the error text.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

class UiTemplateTest : public World {
protected:
    // The templates name their components by type strings such as "Canvas", so the UI types are
    // registered before any test parses one.
    void SetUp() override { eng::RegisterUiComponents(); }

    // The path starts below root. Null comes back both when no object lies there and when the
    // object lacks a T, so a failed assertion on the result can mean either.
    template <class T>
    T* Find(eng::SceneObject& root, const char* path) {
        eng::Transform* found = root.GetTransform().Find(path);
        return found ? found->Owner().GetComponent<T>() : nullptr;
    }
};

// A launch layer with a screen that has a status text and a hidden progress bar, and a one-button dialog.
constexpr const char* kLaunchScene = R"({"scene": "Launch", "objects": [
  {"name": "UIRoot", "children": [
    {"name": "LuanchLayer", "components": [
       {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 10},
       {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [750, 1334]}],
     "children": [
       {"name": "ui_launch", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "offsetMin": [0, 0], "offsetMax": [0, 0]}],
        "children": [{"name": "content", "components": [{"type": "RectTransform"}], "children": [
          {"name": "m_loading_desc", "components": [
             {"type": "RectTransform", "anchoredPosition": [0, -500], "sizeDelta": [600, 40]},
             {"type": "Text", "text": "", "fontSize": 28, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]},
          {"name": "slider_bar", "active": false, "components": [
             {"type": "RectTransform", "sizeDelta": [600, 20]},
             {"type": "Slider", "maxValue": 1, "value": 0}],
           "children": [{"name": "fill", "components": [
             {"type": "Image", "sprite": "ui/bar", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}]}]}]}]},
       {"name": "ui_notice_tip", "components": [{"type": "RectTransform"}], "children": [
          {"name": "ContentRoot", "children": [
            {"name": "ButtonOne", "children": [
              {"name": "Button", "components": [{"type": "Image", "raycastTarget": true}, {"type": "Button"}],
               "children": [{"name": "m_text", "components": [{"type": "Text", "text": "确定"}]}]}]}]}]}]}]}]})";

TEST_F(UiTemplateTest, TemplatesDescribeALaunchScreenAndANoticeDialog) {
    // The canvas scale and the sizes checked below follow from this screen size.
    GetEngine().GetScreen().SetResolution(1080, 1920, true);
    std::string error;
    auto scene = eng::Template::Parse(kLaunchScene, "launch.scene", error);
    // On failure the template is empty and the parser's message is in error, which is printed
    // here.
    ASSERT_TRUE(scene) << error;
    eng::SceneObject* root = scene->Instantiate();
    ASSERT_NE(root, nullptr);

    eng::SceneObject& layer = root->GetTransform().Find("LuanchLayer")->Owner();
    EXPECT_EQ(layer.GetComponent<eng::Canvas>()->SortingOrder(), 10);
    // The screen width over the reference width: 1080 / 750 = 1.44.
    EXPECT_FLOAT_EQ(layer.GetComponent<eng::Canvas>()->ScaleFactor(), 1.44f);
    const auto* launch = Find<eng::RectTransform>(layer, "ui_launch");
    ASSERT_NE(launch, nullptr);
    // The element is stretched over the layer with no offsets, so it has the canvas size in scaled
    // units: 1080 / 1.44 = 750 by 1920 / 1.44 = 1333.33, not quite the reference height of 1334.
    ExpectVectorNear(launch->Size(), {750, 1333.3334f});

    const auto* status = Find<eng::Text>(layer, "ui_launch/content/m_loading_desc");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->FontSize(), 28);
    EXPECT_EQ(status->GetAlignment(), eng::Alignment::MiddleCenter);
    // The bar is inactive in the template, yet the path still finds it and its fill child.
    const auto* bar = Find<eng::Slider>(layer, "ui_launch/content/slider_bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->Owner().ActiveSelf());
    const auto* fill = Find<eng::Image>(layer, "ui_launch/content/slider_bar/fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetType(), eng::Image::Type::Filled);
    EXPECT_EQ(fill->GetFillMethod(), eng::Image::FillMethod::Horizontal);
    EXPECT_EQ(fill->SpriteName(), "ui/bar");

    auto* button = Find<eng::Button>(layer, "ui_notice_tip/ContentRoot/ButtonOne/Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Find<eng::Text>(layer, "ui_notice_tip/ContentRoot/ButtonOne/Button/m_text")->GetText(), "确定");
    int pressed = 0;
    button->onClick.AddListener([&pressed] { ++pressed; });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(pressed, 1);
}

TEST_F(UiTemplateTest, AnUnknownEnumerationNameIsAnErrorNamingTheField) {
    std::string error;
    auto prefab = eng::Template::Parse(R"({"name": "hp", "components": [{"type": "Image", "fillMethod": "Sideways"}]})",
                                       "hp.prefab", error);
    // The wrong name fails the whole parse; it isn't replaced by a default.
    EXPECT_FALSE(prefab);
    EXPECT_NE(error.find("hp.prefab"), std::string::npos) << error;
    EXPECT_NE(error.find("fillMethod"), std::string::npos) << error;
    // The input never says "Horizontal", so finding it shows that the message offers the accepted
    // names.
    EXPECT_NE(error.find("Horizontal"), std::string::npos) << error;
}

}  // namespace
}  // namespace thimbra::test
