/*
 * Checks the rules that decide when buttons and sliders call their listeners, and the limits on
 * slider values and image fills. Buttons are clicked and sliders set directly, without input or
 * frame steps, so an effect must be visible as soon as the call returns. Listeners count or record
 * their calls, which shows both that a refused action stays silent and in what order the accepted
 * ones arrive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::Button;
using eng::Slider;

class ControlsTest : public World {};

TEST_F(ControlsTest, AButtonRaisesOnClickOnlyWhenItCanBePressed) {
    eng::SceneObject& root = Spawn("dialog");
    eng::SceneObject& holder = Spawn("ButtonOne", &root.GetTransform());
    Button& button = Spawn("Button", &holder.GetTransform()).AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });

    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 1);

    // Each of these three blocks is undone before the next is tried, so a refusal can only come
    // from the condition under test.
    button.SetInteractable(false);
    EXPECT_FALSE(button.Click());
    button.SetInteractable(true);

    holder.SetActive(false);  // the dialog hides an unused button's container
    EXPECT_FALSE(button.Click());
    holder.SetActive(true);

    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    button.SetEnabled(true);

    eng::CanvasGroup& group = root.AddComponent<eng::CanvasGroup>();
    // This group stays non-interactable to the end. The click that follows succeeds only because
    // the nearer group on the holder stops the search before it gets here.
    group.SetInteractable(false);
    EXPECT_FALSE(button.Click());
    // A group that ignores its parents decides alone.
    holder.AddComponent<eng::CanvasGroup>().SetIgnoreParentGroups(true);
    EXPECT_TRUE(button.Click());
    // Two clicks went through, the first and the last; the four refused ones between them raised
    // nothing.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, AListenerMayReplaceTheButtonsListenersWhileItIsRaised) {
    // The notice dialog's buttons run their action, then reset every button's actions.
    Button& button = Spawn("Button").AddComponent<Button>();
    std::vector<int> calls;
    // The first click records 1 and swaps the listeners: 2 is dropped before its turn, and 3 has
    // to wait for the second click. The running lambda still uses its captures after
    // RemoveAllListeners, so its closure must stay alive until it returns.
    button.onClick.AddListener([&] {
        calls.push_back(1);
        button.onClick.RemoveAllListeners();
        button.onClick.AddListener([&] { calls.push_back(3); });
    });
    button.onClick.AddListener([&] { calls.push_back(2); });
    button.Click();
    button.Click();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float set;
    float expected;
};

TEST_F(ControlsTest, SliderValuesStayInsideTheRange) {
    const SliderCase cases[] = {
        {"inside", 0, 1, false, 0.25f, 0.25f},
        {"above", 0, 1, false, 1.5f, 1},
        {"below", 0, 1, false, -3, 0},
        {"whole rounds", 0, 10, true, 3.6f, 4},
        {"whole halves to even", 0, 10, true, 2.5f, 2},
        {"inverted range gives the minimum", 5, 1, false, 3, 5},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Slider& slider = Spawn(c.name).AddComponent<Slider>();
        // Range and rounding are set before the value, so the value meets the final limits. In the
        // inverted case the range runs from 5 to 1, and setting 3 yields 5.
        slider.SetMaxValue(c.max);
        slider.SetMinValue(c.min);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected);
    }
}

TEST_F(ControlsTest, SliderRaisesOnValueChangedForEveryRealChange) {
    Slider& slider = Spawn("slider_bar").AddComponent<Slider>();
    std::vector<float> changes;
    slider.onValueChanged.AddListener([&changes](float value) { changes.push_back(value); });
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);  // no change
    slider.SetValueWithoutNotify(0.75f);
    slider.SetNormalizedValue(2);  // the fraction is clamped: full
    slider.SetMaxValue(0.5f);      // the range shrinks under the value
    // The silent step to 0.75 leaves no entry, but it does move the value, so going to full counts
    // as a change from 0.75 to 1. Shrinking the maximum then pulls the value to 0.5, which is
    // reported too and is again the full end of the range.
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1, 0.5f}));
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1);
}

TEST_F(ControlsTest, ImageFillIsAFractionFromEmptyToFull) {
    eng::Image& image = Spawn("cur").AddComponent<eng::Image>();
    image.SetFillAmount(1.5f);  // an HP of 150 out of 100 shows a full bar
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);
    image.SetFillAmount(-0.1f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0);
}

}  // namespace
}  // namespace thimbra::test
