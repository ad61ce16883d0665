/*
 * Checks the menu widgets: a level list that glides to an entry, page dots that follow a scroll
 * view, and a dial that turns with progress. The fixtures build small scroll views in code, with
 * sizes that make the expected values simple fractions. The list and the dial move over frames, so
 * their tests set a target, step, and then look at the result. The dots change as soon as the
 * scroll view moves and need no frame in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvents.h"
#include "src/ui/LevelProgress.h"
#include "src/ui/Pagination.h"
#include "src/ui/UILevelList.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::RectTransform;
using eng::Vector2;

// Five level entries 200 high in a 200 × 200 vertical scroll view with its scrollbar: s = 0.25, entry i at
// scrollbar value 1 - i / 4. Each entry fades with a canvas group.
class UILevelListTest : public World {
protected:
    // The entries, the content and the scrollbar are in place before the UILevelList is added,
    // because the list picks its first target from them at once, before any frame. The content is
    // 1000 high in a view of 200, so it travels 800: the value 1 shows the top and 0 the bottom.
    // The listener notes each entry that the list settles on, in order.
    void SetUp() override {
        eng::SceneObject& view = Spawn("Scroll View");
        RectTransform::Of(view).SetSizeDelta({200, 200});
        scroll_ = &view.AddComponent<eng::ScrollRect>();
        scroll_->SetHorizontal(false);
        content_ = &RectTransform::Of(Spawn("Content", &view.GetTransform()));
        content_->SetAnchorMin({0, 1});
        content_->SetAnchorMax({1, 1});
        content_->SetPivot({0.5f, 1});
        content_->SetSizeDelta({0, 1000});
        content_->SetAnchoredPosition({0, 0});
        for (int i = 0; i < 5; ++i) {
            eng::SceneObject& entry = Spawn("level", &content_->GetTransform());
            RectTransform::Of(entry).SetSizeDelta({200, 200});
            groups_.push_back(&entry.AddComponent<eng::CanvasGroup>());
        }
        bar_ = &Spawn("Scrollbar", &view.GetTransform()).AddComponent<eng::Scrollbar>();
        bar_->SetDirection(eng::Scrollbar::Direction::BottomToTop);
        scroll_->SetContent(content_);
        scroll_->SetVerticalScrollbar(bar_);
        bar_->SetValueWithoutNotify(1);
        list_ = &view.AddComponent<UILevelList>();
        list_->onMoveComplete.AddListener([this](int index) { settled_.push_back(index); });
    }
    // Glides until it settles (or gives up after ten seconds).
    void Settle() {
        // A negative _targetValue means that the list is idle. The frame limit keeps a list that
        // never settles from hanging the test.
        for (int frame = 0; frame < 600 && list_->_targetValue >= 0; ++frame) StepFrames(1);
    }
    float Alpha(int i) { return groups_[std::size_t(i)]->Alpha(); }
    float Scale(int i) { return groups_[std::size_t(i)]->GetTransform().LocalScale().x; }
    // Ends a drag with the scrollbar at the given value. A positive fingerDy is a finger moving
    // up, which leads to a later entry and so to a lower scrollbar value.
    void Drag(float value, float fingerDy) {
        bar_->SetValue(value);
        eng::PointerEvent event{0, {100, 100}, {100, 100}, {}, nullptr};
        eng::UiEvents::BeginDrag(list_->Owner(), event);
        event.position.y += fingerDy;
        eng::UiEvents::EndDrag(list_->Owner(), event);
        bar_->SetValue(value);  // the drag moved the content; the list measures from where the test put it
        list_->OnEndDrag(event);
    }

    eng::ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
    eng::Scrollbar* bar_ = nullptr;
    UILevelList* list_ = nullptr;
    std::vector<eng::CanvasGroup*> groups_;
    std::vector<int> settled_;
};

// The target is set when the list is created: entry 4 of 0 to 4, at the value 0. At rest there the
// content has moved its full 1000 - 200 = 800.
TEST_F(UILevelListTest, ANewListGlidesToTheLastEntryAndReportsIt) {
    EXPECT_FLOAT_EQ(list_->_targetValue, 0);
    StepFrames(1);
    EXPECT_LT(bar_->Value(), 1);
    Settle();
    EXPECT_FLOAT_EQ(bar_->Value(), 0);
    EXPECT_EQ(settled_, (std::vector<int>{4}));
    ExpectVectorNear(content_->AnchoredPosition(), {0, 800});
}

TEST_F(UILevelListTest, ADragGoesOnToTheNextEntryInTheFingersDirection) {
    // The glide that a new list starts with has to finish and be forgotten first, or its entry 4
    // would show up among the results.
    Settle();
    settled_.clear();
    // The position is (1 - 0.6) / 0.25 = 1.6, between entries 1 and 2. Moving up goes on to entry
    // 2 at 1 - 2 / 4 = 0.5, and moving down from the same place goes to entry 1 at 0.75. The
    // nearest entry does not decide it.
    Drag(0.6f, 50);  // p = 1.6, the finger moved up
    EXPECT_FLOAT_EQ(list_->_targetValue, 0.5f);
    Settle();
    EXPECT_EQ(settled_, (std::vector<int>{2}));
    Drag(0.6f, -50);  // down
    EXPECT_FLOAT_EQ(list_->_targetValue, 0.75f);
    Settle();
    EXPECT_EQ(settled_, (std::vector<int>{2, 1}));
    Drag(0.1f, 50);  // past the last entry: no further than the bottom
    EXPECT_FLOAT_EQ(list_->_targetValue, 0);
}

TEST_F(UILevelListTest, TheCentredEntryAndItsNeighboursShowByHowFarTheListIsFromIt) {
    list_->SetIndex(2);
    Settle();
    EXPECT_FLOAT_EQ(Alpha(2), 1);
    EXPECT_FLOAT_EQ(Scale(2), 1);
    // At rest the distance from the centred entry is 0, which gives that entry 1 and its
    // neighbours 0 in both alpha and scale.
    for (int neighbour : {1, 3}) {
        EXPECT_FLOAT_EQ(Alpha(neighbour), 0);
        EXPECT_FLOAT_EQ(Scale(neighbour), 0);
    }
    EXPECT_FLOAT_EQ(Alpha(0), 0);
    EXPECT_FLOAT_EQ(Alpha(4), 0);

    // Half-way between entries 1 and 2 (p = 1.5): 2 is centred (halves go to the even entry).
    eng::PointerEvent event{0, {0, 0}, {0, 0}, {}, nullptr};
    list_->OnBeginDrag(event);
    const float farScale = Scale(0);
    // The distance from entry 2 is 0.5. Both neighbours take that same distance as their alpha, so
    // entry 3 shows at 0.5 like entry 1, although it is 1.5 entries away from the position. The
    // centred entry takes 1 minus the distance.
    bar_->SetValue(0.625f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Alpha(2), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(1), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(3), 0.5f);
    EXPECT_FLOAT_EQ(Scale(1), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(0), 0);
    EXPECT_FLOAT_EQ(Scale(0), farScale) << "a far entry keeps the scale it had";
}

TEST_F(UILevelListTest, SetIndexIsClampedToTheList) {
    // Index 10 becomes entry 4 at the value 0, and -3 becomes entry 0 at the value 1. No frame
    // runs between the two calls, so the second target replaces the first and only entry 0 is
    // reported. It is reported even though the scrollbar is already at 1.
    list_->SetIndex(10);
    EXPECT_FLOAT_EQ(list_->_targetValue, 0);
    list_->SetIndex(-3);
    EXPECT_FLOAT_EQ(list_->_targetValue, 1);
    Settle();
    EXPECT_EQ(settled_, (std::vector<int>{0}));
}

TEST_F(UILevelListTest, AListOfOneEntryStaysIdle) {
    // The frame lets the destroyed entries go before ClearCache makes the list look at its content
    // again. The spacing of the entries is 1 / (count - 1), which does not exist for a single one,
    // so SetIndex leaves the target negative and nothing is reported.
    for (std::size_t i = 1; i < 5; ++i) eng::Destroy(groups_[i]->Owner());
    StepFrames(1);
    list_->ClearCache();
    list_->SetIndex(0);
    EXPECT_LT(list_->_targetValue, 0);
    StepFrames(2);
    EXPECT_TRUE(settled_.empty());
}

// Dots for a horizontally paged view 100 wide whose content lines up three pages of 100.
class PaginationTest : public World {
protected:
    void SetUp() override {
        eng::SceneObject& root = Spawn("LevelSelect");
        RectTransform::Of(root);
        eng::SceneObject& view = Spawn("Pages", &root.GetTransform());
        RectTransform::Of(view).SetSizeDelta({100, 100});
        scroll_ = &view.AddComponent<eng::ScrollRect>();
        eng::SceneObject& content = Spawn("Content", &view.GetTransform());
        RectTransform::Of(content).SetSizeDelta({0, 100});
        content.AddComponent<eng::LayoutGroup>();
        // The fitter widens the content to its three pages, 300 in a view of 100, which gives the
        // view something to scroll.
        content.AddComponent<eng::ContentSizeFitter>().SetHorizontalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 3; ++i) RectTransform::Of(Spawn("page", &content.GetTransform())).SetSizeDelta({100, 100});
        scroll_->SetContentPath("Content");
        // The dots' own strip, with one dot more than there are pages.
        eng::SceneObject& strip = Spawn("Scroll View", &root.GetTransform());
        eng::SceneObject& dots = Spawn("Content", &Spawn("Viewport", &strip.GetTransform()).GetTransform());
        for (int i = 0; i < 4; ++i) {
            eng::SceneObject& dot = Spawn("dot", &dots.GetTransform());
            Spawn("light", &dot.GetTransform());
            Spawn("gray", &dot.GetTransform());
        }
        // Added without any paths on purpose: the first test needs a component that starts with no
        // settings.
        pagination_ = &root.AddComponent<Pagination>();
    }
    // Reads each object's own switch. A light or gray part can therefore count as shown while the
    // dot that holds it is hidden, as with the fourth dot.
    std::vector<bool> Shown(const std::vector<eng::Ref<eng::SceneObject>>& objects) {
        std::vector<bool> shown;
        for (const auto& object : objects) shown.push_back(object->ActiveSelf());
        return shown;
    }

    eng::ScrollRect* scroll_ = nullptr;
    Pagination* pagination_ = nullptr;
};

TEST_F(PaginationTest, WithoutItsSettingsItDoesNothing) {
    EXPECT_TRUE(pagination_->_items.empty());
}

TEST_F(PaginationTest, TheDotsOfThePagesShowAndTheCurrentOneIsLit) {
    // The component from SetUp has already started without its paths, so it makes way for a new
    // one.
    eng::Destroy(*pagination_);
    StepFrames(1);
    eng::SceneObject& root = *eng::Engine::Get().FindObject("LevelSelect");
    Pagination& pagination = *[&] {
        // The batch holds back the start of the new component until the end of this block, when
        // both paths are set. Without it the component would start with no settings, as in the
        // test above, and find no dots.
        eng::Engine::CreationBatch batch(eng::Engine::Get());
        Pagination& made = root.AddComponent<Pagination>();
        made.SetScrollViewPath("Pages");
        made.SetScrollViewContentPath("Pages/Content");
        return &made;
    }();
    ASSERT_EQ(pagination._items.size(), 4u);
    EXPECT_EQ(Shown(pagination._items), (std::vector<bool>{false, false, false, false})) << "hidden until the view moves";

    // Going to the middle first makes the return to 0 a real move of the view, which is what
    // brings the dots up. With three pages the fourth dot stays hidden.
    scroll_->SetHorizontalNormalizedPosition(0.5f);
    scroll_->SetHorizontalNormalizedPosition(0);
    EXPECT_EQ(Shown(pagination._items), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(Shown(pagination._itemLights), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Shown(pagination._itemGrays), (std::vector<bool>{false, true, true, true}));
    // The far end is the third page, so the third dot is lit and not the fourth.
    scroll_->SetHorizontalNormalizedPosition(1);
    EXPECT_EQ(Shown(pagination._itemLights), (std::vector<bool>{false, false, true, false}));

    // Dispose empties the component's lists, so copies are needed to look at the objects
    // afterwards. It leaves everything shown, even the dot without a page and the lights that were
    // off.
    std::vector<eng::Ref<eng::SceneObject>> items = pagination._items;
    std::vector<eng::Ref<eng::SceneObject>> lights = pagination._itemLights;
    pagination.Dispose();
    EXPECT_TRUE(pagination._items.empty());
    EXPECT_EQ(Shown(items), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(Shown(lights), (std::vector<bool>{true, true, true, true}));
    scroll_->SetHorizontalNormalizedPosition(0);
    EXPECT_EQ(Shown(lights), (std::vector<bool>{true, true, true, true})) << "no longer listening";
}

class LevelProgressTest : public World {
protected:
    // 1 when the dial is unturned (either sign of the same rotation).
    static float Unrotated(const LevelProgress& dial) {
        // The dot product with the identity is the cosine of half the turning angle, so its size
        // is 1 for no turn and 0 for a half turn. A quaternion and its negative are the same
        // rotation, hence the absolute value.
        return std::fabs(eng::Dot(dial.GetTransform().LocalRotation(), eng::Quaternion::Identity()));
    }
};

TEST_F(LevelProgressTest, ProgressTurnsTheDialOnUnscaledTimeTheShortWay) {
    LevelProgress& dial = Spawn("dial").AddComponent<LevelProgress>();
    GetEngine().GetClock().SetTimeScale(0);  // paused: the dial turns all the same
    dial.SetProgress(0.25f);                  // 630°, the same as -90°
    StepFrames(40);
    // Euler angles are read back from 0 up to 360, so -90 appears as 270.
    ExpectVectorNear(dial.GetTransform().LocalEulerAngles(), {0, 0, 270}, 1e-2f);
    dial.SetProgress(1);
    // Looks in the middle of the turn, since the end alone would not tell which way the dial went.
    // The long way round would pass through angles below 270.
    StepFrames(15);
    const float halfway = dial.GetTransform().LocalEulerAngles().z;
    EXPECT_GT(halfway, 270) << "the short way from -90° to 0° goes up";
    StepFrames(30);
    EXPECT_NEAR(Unrotated(dial), 1, 1e-6f);
    // No frame runs between the two calls, so the dial heads for the second value.
    dial.SetProgress(0);
    dial.SetProgress(7);  // clamped to 1: unrotated as well
    StepFrames(40);
    EXPECT_NEAR(Unrotated(dial), 1, 1e-6f);
    dial.Dispose();
    dial.SetProgress(0.5f);
    StepFrames(40);
    EXPECT_NEAR(Unrotated(dial), 1, 1e-6f) << "a disposed dial stays";
}

}  // namespace
}  // namespace thimbra::test
