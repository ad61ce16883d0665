#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::Rect;
using eng::RectTransform;
using eng::Vector2;

// A 400 × 300 parent with its pivot in the middle: its local rectangle is [-200, 200] × [-150, 150].
class RectTransformTest : public World {
protected:
    void SetUp() override {
        eng::RegisterUiComponents();
        parent_ = &RectTransform::Of(Spawn("parent"));
        parent_->SetSizeDelta({400, 300});
    }

    RectTransform& AddChild(const char* name = "child") {
        return RectTransform::Of(Spawn(name, &parent_->GetTransform()));
    }

    RectTransform* parent_ = nullptr;
};

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;  // in the parent's space, worked out by hand
};

TEST_F(RectTransformTest, ResolvesAnchorsPivotAndSizeAgainstHandComputedRects) {
    const LayoutCase cases[] = {
        // Anchors at the parent's centre: the pivot sits at the anchored position.
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {-40, -5, 100, 50}},
        // Lower-left anchor and pivot: the corner is 5 units in from the parent's corner.
        {"lower left", {0, 0}, {0, 0}, {0, 0}, {50, 60}, {5, 5}, {-195, -145, 50, 60}},
        // Upper-right anchor with the pivot at the rectangle's lower-right corner.
        {"pivot lower right", {1, 1}, {1, 1}, {1, 0}, {40, 30}, {-10, -40}, {150, 110, 40, 30}},
        // A strip along the top edge, 20 narrower than the parent, hanging 10 below the edge.
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {-20, 80}, {0, -10}, {-190, 60, 380, 80}},
        // Stretched both ways with the size delta shrinking it by 100 × 60 around the pivot.
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -60}, {0, 0}, {-150, -120, 300, 240}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& child = AddChild(c.name);
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchoredPosition);
        ExpectRectNear(child.RectInParent(), c.expected);
        // The transform carries the pivot's place in the parent.
        const eng::Vector3 local = child.GetTransform().LocalPosition();
        ExpectVectorNear(Vector2{local.x, local.y},
                         Vector2{c.expected.x + c.pivot.x * c.expected.width, c.expected.y + c.pivot.y * c.expected.height});
    }
}

TEST_F(RectTransformTest, CornerOffsetsPlaceEachCornerFromItsAnchorCorner) {
    RectTransform& child = AddChild();
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({1, 1});
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    ExpectRectNear(child.RectInParent(), {-190, -130, 360, 240});
    ExpectVectorNear(child.OffsetMin(), {10, 20});
    ExpectVectorNear(child.OffsetMax(), {-30, -40});

    // Moving one corner leaves the other where it was.
    child.SetOffsetMax({0, 0});
    ExpectRectNear(child.RectInParent(), {-190, -130, 390, 280});
    ExpectVectorNear(child.OffsetMin(), {10, 20});

    // With a point anchor the offsets are the corners' distances from the anchor point.
    RectTransform& point = AddChild("point");
    point.SetSizeDelta({100, 50});
    point.SetAnchoredPosition({10, 20});
    ExpectVectorNear(point.OffsetMin(), {-40, -5});
    ExpectVectorNear(point.OffsetMax(), {60, 45});
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentIsResized) {
    RectTransform& stretched = AddChild("stretched");
    stretched.SetAnchorMin({0, 0});
    stretched.SetAnchorMax({1, 1});
    stretched.SetOffsetMin({10, 10});
    stretched.SetOffsetMax({-10, -10});
    RectTransform& grandchild = RectTransform::Of(Spawn("grandchild", &stretched.GetTransform()));
    grandchild.SetAnchorMin({1, 1});
    grandchild.SetAnchorMax({1, 1});
    grandchild.SetSizeDelta({20, 20});
    RectTransform& centred = AddChild("centred");
    centred.SetAnchoredPosition({30, 0});

    parent_->SetSizeDelta({600, 100});

    ExpectRectNear(stretched.RectInParent(), {-290, -40, 580, 80});
    ExpectVectorNear(stretched.OffsetMin(), {10, 10});
    // The grandchild stays on its parent's upper-right corner: (290, 40) in the parent's space.
    ExpectVectorNear(grandchild.GetTransform().Position(), {290, 40, 0});
    ExpectVectorNear(centred.AnchoredPosition(), {30, 0});
    ExpectRectNear(centred.RectInParent(), {-20, -50, 100, 100});
}

TEST_F(RectTransformTest, DirectTransformChangesShowInTheAnchoredPosition) {
    RectTransform& child = AddChild();
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({0, 0});
    child.SetAnchoredPosition({50, 50});
    // A tween or a script moves the transform itself.
    child.GetTransform().SetLocalPosition({-100, -100, 7});
    ExpectVectorNear(child.AnchoredPosition(), {100, 50});
    // The layout keeps the transform's own depth.
    child.SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(child.GetTransform().LocalPosition().z, 7);
    ExpectVectorNear(child.GetTransform().Position(), {-200, -150, 7});
}

TEST_F(RectTransformTest, AnInstancePlacedUnderALayerFillsIt) {
    // The launch screen's placement: re-parent keeping the world position, zero both corner offsets, then
    // local scale one and local position zero.
    parent_->GetTransform().SetPosition({540, 960, 0});
    parent_->GetTransform().SetLocalScale({2, 2, 2});
    RectTransform& instance = RectTransform::Of(Spawn("ui_launch"));
    instance.SetAnchorMin({0, 0});
    instance.SetAnchorMax({1, 1});
    instance.GetTransform().SetPosition({1000, 50, 0});

    instance.GetTransform().SetParent(&parent_->GetTransform(), true);
    instance.SetOffsetMin({0, 0});
    instance.SetOffsetMax({0, 0});
    instance.GetTransform().SetLocalScale({1, 1, 1});
    instance.GetTransform().SetLocalPosition({0, 0, 0});

    ExpectRectNear(instance.RectInParent(), {-200, -150, 400, 300});
    ExpectVectorNear(instance.AnchoredPosition(), {0, 0});
    const auto corners = instance.WorldCorners();
    const auto parentCorners = parent_->WorldCorners();
    for (int i = 0; i < 4; ++i) ExpectVectorNear(corners[i], parentCorners[i]);
    ExpectVectorNear(corners[0], {140, 660, 0});
    ExpectVectorNear(corners[2], {940, 1260, 0});
}

TEST_F(RectTransformTest, TemplateFieldsApplyInLayoutOrderWhateverTheirKeyOrder) {
    std::string error;
    // Keys sort as anchorMax, anchorMin, offsetMax, offsetMin, pivot: offsets before the pivot.
    auto prefab = eng::Template::Parse(R"({"name": "panel", "components": [
        {"type": "RectTransform", "pivot": [0, 1], "offsetMin": [10, 20], "offsetMax": [-30, -40],
         "anchorMin": [0, 0], "anchorMax": [1, 1]}],
      "children": [{"name": "badge", "position": [12, 34, 0], "components": [{"type": "RectTransform"}]}]})",
                                       "panel.prefab", error);
    ASSERT_TRUE(prefab) << error;
    eng::SceneObject* panel = prefab->Instantiate(&parent_->GetTransform());
    ASSERT_NE(panel, nullptr);
    const RectTransform* rect = panel->GetComponent<RectTransform>();
    ExpectRectNear(rect->RectInParent(), {-190, -130, 360, 240});
    ExpectVectorNear(rect->Pivot(), {0, 1});
    // Without layout fields the child stays where the template's position put it.
    const eng::Transform* badge = panel->GetTransform().Find("badge");
    ASSERT_NE(badge, nullptr);
    ExpectVectorNear(badge->LocalPosition(), {12, 34, 0});
}

}  // namespace
}  // namespace thimbra::test
