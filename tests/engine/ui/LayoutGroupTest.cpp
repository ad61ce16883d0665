#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::LayoutGroup;
using eng::RectTransform;

// A row of three items (100, 150 and 50 wide; 40, 60 and 20 high) with 10 between them, inside a padding of
// 5 left, 5 right, 4 top and 6 bottom: the row needs 5 + 300 + 20 + 5 = 330 by 4 + 60 + 6 = 70.
class LayoutGroupTest : public World {
protected:
    void SetUp() override {
        eng::RegisterUiComponents();
        eng::SceneObject& content = Spawn("Content");
        content_ = &RectTransform::Of(content);
        content_->SetSizeDelta({400, 100});
        group_ = &content.AddComponent<LayoutGroup>();
        group_->SetPadding({5, 5, 4, 6});
        group_->SetSpacing(10);
        const eng::Vector2 sizes[] = {{100, 40}, {150, 60}, {50, 20}};
        for (const eng::Vector2& size : sizes) {
            RectTransform& item = RectTransform::Of(Spawn("item", &content.GetTransform()));
            item.SetSizeDelta(size);
            items_.push_back(&item);
        }
    }

    RectTransform* content_ = nullptr;
    LayoutGroup* group_ = nullptr;
    std::vector<RectTransform*> items_;
};

TEST_F(LayoutGroupTest, ARowPlacesItsItemsInOrderFromTheUpperLeft) {
    ExpectVectorNear(group_->PreferredSize(), {330, 70});
    group_->Rebuild();
    // The content's local rectangle is [-200, 200] × [-50, 50]; the padding's upper-left corner is (-195, 46).
    ExpectRectNear(items_[0]->RectInParent(), {-195, 6, 100, 40});
    ExpectRectNear(items_[1]->RectInParent(), {-85, -14, 150, 60});
    ExpectRectNear(items_[2]->RectInParent(), {75, 26, 50, 20});
}

TEST_F(LayoutGroupTest, AlignmentCentresTheLineAndEachItemAcrossIt) {
    group_->SetChildAlignment(eng::Alignment::MiddleCenter);
    group_->Rebuild();
    // Free space 390 × 90 inside the padding (centre height 1): the 320-long row starts 35 in.
    ExpectRectNear(items_[0]->RectInParent(), {-160, -19, 100, 40});
    ExpectRectNear(items_[2]->RectInParent(), {110, -9, 50, 20});
}

TEST_F(LayoutGroupTest, AFitterSizesTheContentToItsColumnEveryFrame) {
    group_->SetAxis(LayoutGroup::Axis::Vertical);
    eng::ContentSizeFitter& fitter = content_->Owner().AddComponent<eng::ContentSizeFitter>();
    fitter.SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    StepFrames(1);
    // 4 + 40 + 10 + 60 + 10 + 20 + 6 high; the width is left alone.
    ExpectVectorNear(content_->Size(), {400, 150});
    ExpectRectNear(items_[2]->RectInParent(), {-195, -69, 50, 20});

    items_[1]->Owner().SetActive(false);  // hidden items take no room
    StepFrames(1);
    ExpectVectorNear(content_->Size(), {400, 80});
}

TEST_F(LayoutGroupTest, TemplatesDescribeARowThatFitsItsWidth) {
    std::string error;
    auto prefab = eng::Template::Parse(R"({"name": "Content", "components": [
        {"type": "RectTransform", "sizeDelta": [0, 100]},
        {"type": "LayoutGroup", "axis": "Horizontal", "padding": [5, 5, 0, 0], "spacing": 10,
         "childAlignment": "MiddleLeft"},
        {"type": "ContentSizeFitter", "horizontalFit": "MinSize"}],
      "children": [{"name": "a", "components": [{"type": "RectTransform", "sizeDelta": [200, 50]}]},
                   {"name": "b", "components": [{"type": "RectTransform", "sizeDelta": [200, 50]}]}]})",
                                       "content.prefab", error);
    ASSERT_TRUE(prefab) << error;
    eng::SceneObject* content = prefab->Instantiate();
    content->GetComponent<LayoutGroup>()->Rebuild();
    ExpectVectorNear(content->GetComponent<RectTransform>()->Size(), {420, 100});
}

}  // namespace
}  // namespace thimbra::test
