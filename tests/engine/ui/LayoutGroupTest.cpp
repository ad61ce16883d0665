/*
 * Checks how a layout group places and measures its items and how a size fitter turns that measure
 * into the container's own size. The fixture builds one container with three items; tests change
 * the group or the items, run the layout and compare rectangles in the container's space, where y
 * points up. Layout runs in three ways here: a group's Rebuild, a stepped frame, or an immediate
 * rebuild of a whole subtree. Measured sizes can be read without any of them.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MeshText.h"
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
        // Larger than the 330 × 70 the row needs, so there is free space for the alignment to
        // share out.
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
    // Items hang from the top at y = 46, so each lower edge is 46 minus the height: 46 - 60 = -14.
    // Along the row, x is the previous start plus its width and the spacing: -195 + 100 + 10 =
    // -85, then -85 + 150 + 10 = 75.
    ExpectRectNear(items_[1]->RectInParent(), {-85, -14, 150, 60});
    ExpectRectNear(items_[2]->RectInParent(), {75, 26, 50, 20});
}

TEST_F(LayoutGroupTest, AlignmentCentresTheLineAndEachItemAcrossIt) {
    group_->SetChildAlignment(eng::Alignment::MiddleCenter);
    group_->Rebuild();
    // Free space 390 × 90 inside the padding (centre height 1): the 320-long row starts 35 in.
    ExpectRectNear(items_[0]->RectInParent(), {-160, -19, 100, 40});
    // The third item starts at -160 + 100 + 10 + 150 + 10 = 110. It is 20 high and centred on y =
    // 1, which puts its lower edge at -9.
    ExpectRectNear(items_[2]->RectInParent(), {110, -9, 50, 20});
}

TEST_F(LayoutGroupTest, AFitterSizesTheContentToItsColumnEveryFrame) {
    group_->SetAxis(LayoutGroup::Axis::Vertical);
    eng::ContentSizeFitter& fitter = content_->Owner().AddComponent<eng::ContentSizeFitter>();
    fitter.SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    StepFrames(1);
    // 4 + 40 + 10 + 60 + 10 + 20 + 6 high; the width is left alone.
    ExpectVectorNear(content_->Size(), {400, 150});
    // The content now spans -75 to 75, so the column starts at 75 - 4 = 71. The two items above
    // and their gaps take 120, which leaves the third item's top at -49 and its lower edge at -69.
    ExpectRectNear(items_[2]->RectInParent(), {-195, -69, 50, 20});

    items_[1]->Owner().SetActive(false);  // hidden items take no room
    StepFrames(1);
    // The hidden item gives up its spacing as well as its height: 4 + 40 + 10 + 20 + 6 = 80.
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
    // No frame is stepped, so the fitted width must be in place after this call. It comes to 5 +
    // 200 + 10 + 200 + 5 = 420; the height has no fit mode and stays at 100.
    content->GetComponent<LayoutGroup>()->Rebuild();
    ExpectVectorNear(content->GetComponent<RectTransform>()->Size(), {420, 100});
}

TEST_F(LayoutGroupTest, AGroupThatControlsWidthsSizesItsItemsAndKnowsItsMinimum) {
    // Axis 0 is the width. Heights are not controlled, so the items keep theirs.
    group_->SetControlsChildSize(0, true);
    eng::LayoutElement& element = items_[1]->Owner().AddComponent<eng::LayoutElement>();
    element.minWidth = 30;
    element.preferredWidth = 120;
    // Items without an element are their own size, both as minimum and as preferred size.
    ExpectVectorNear(group_->PreferredSize(), {5 + 100 + 120 + 50 + 20 + 5, 70});
    ExpectVectorNear(group_->MinSize(), {5 + 100 + 30 + 50 + 20 + 5, 70});
    EXPECT_FLOAT_EQ(eng::Layout::MinSize(*content_, 0), 210);
    group_->Rebuild();
    // The content is wide enough for the preferred widths, so the item shrinks from its own 150 to
    // the preferred 120 and not to the minimum of 30.
    ExpectVectorNear(items_[1]->Size(), {120, 60});

    element.ignoreLayout = true;
    // An ignored item drops out of both axes. Only one gap remains, and the height now follows the
    // 40-high item, giving 170 × 50.
    ExpectVectorNear(group_->PreferredSize(), {5 + 100 + 50 + 10 + 5, 4 + 40 + 6});
}

TEST_F(LayoutGroupTest, AnImmediateRebuildFitsChildrenBeforeTheirParents) {
    // A column whose second item is a text that fits its height to its lines.
    group_->SetAxis(LayoutGroup::Axis::Vertical);
    content_->Owner().AddComponent<eng::ContentSizeFitter>().SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    eng::MeshText& text = items_[1]->Owner().AddComponent<eng::MeshText>();
    text.SetFontSize(10);
    text.SetText("0123456789012345678901234567890123456789");  // 200 wide: two lines in 150
    items_[1]->Owner().AddComponent<eng::ContentSizeFitter>().SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    // The text must be fitted first. If the column were measured before that, it would still count
    // the item's old height of 60 and come out at 150 instead of 115.
    eng::Layout::RebuildImmediate(*content_);
    ExpectVectorNear(items_[1]->Size(), {150, 25});
    ExpectVectorNear(content_->Size(), {400, 4 + 40 + 10 + 25 + 10 + 20 + 6});
    // The preferred width is that of the unbroken text, 40 characters of 5 each, even though the
    // item stays 150 wide.
    EXPECT_FLOAT_EQ(eng::Layout::PreferredSize(*items_[1], 0), 200);
    EXPECT_FLOAT_EQ(eng::Layout::MinSize(*items_[1], 0), 0) << "a text needs no minimum";
}

}  // namespace
}  // namespace thimbra::test
