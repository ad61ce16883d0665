#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::TextLayout;
using eng::TextRun;
using Kind = eng::TextRun::Kind;

struct ParseCase {
    std::string text;
    std::vector<TextRun> runs;
};

TEST(TextLayoutTest, SpriteTagsBecomeSpritesAndOtherMarkupIsDropped) {
    const ParseCase cases[] = {
        {"10<sprite name=\"w-\">3", {{Kind::Characters, "10"}, {Kind::Sprite, "w-"}, {Kind::Characters, "3"}}},
        {"<sprite name=w->", {{Kind::Sprite, "w-"}}},
        {"<sprite=3>x", {{Kind::Sprite, "#3"}, {Kind::Characters, "x"}}},
        {"<b>a</b><color=#ff0000>b</color>", {{Kind::Characters, "ab"}}},
        {"1 < 2 <3", {{Kind::Characters, "1 < 2 <3"}}},    // no letter after '<': text
        {"<spr", {{Kind::Characters, "<spr"}}},             // cut while typing: shown as it stands
        {"a<b<c>", {{Kind::Characters, "a<b"}}},            // a '<' before the '>' opens no tag
        {"<sprite name=\"unclosed>", {}},                   // a tag that names no sprite is dropped
        {"", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextLayout::Parse(c.text, true), c.runs);
    }
    EXPECT_EQ(TextLayout::Parse("<b>x</b>", false), (std::vector<TextRun>{{Kind::Characters, "<b>x</b>"}}));
}

TEST(TextLayoutTest, TextsAreMeasuredByCharacterAndBrokenAtTheWidth) {
    // "10", a sprite, "3" at size 20: 10 + 10 + 20 + 10 wide, one line 25 high.
    const auto runs = TextLayout::Parse("10<sprite name=\"w-\">3", true);
    ExpectVectorNear(TextLayout::Measure(runs, 20, 0), {50, 25});
    // Wide characters take twice the room: "你好" and "ab" at size 10 in 24 units: "你好" then "ab".
    const auto lines = TextLayout::BreakLines(TextLayout::Parse("你好ab", true), 10, 24);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].content, "你好");
    EXPECT_FLOAT_EQ(lines[0].width, 20);
    EXPECT_EQ(lines[1].runs[0].content, "ab");
    // Breaks at '\n'; a character wider than the width still gets a line of its own.
    ExpectVectorNear(TextLayout::Measure(TextLayout::Parse("ab\nc", true), 10, 0), {10, 25});
    EXPECT_EQ(TextLayout::BreakLines(TextLayout::Parse("好", true), 10, 4).size(), 1u);
}

TEST(Utf8Test, CharactersAreCountedAndCutWhole) {
    EXPECT_EQ(eng::Utf8CharacterCount("你好, w"), 5u);
    EXPECT_EQ(eng::Utf8Prefix("你好, w", 2), "你好");
    EXPECT_EQ(eng::Utf8Prefix("ab", 7), "ab");
    // A stray byte counts as one character and is never split.
    EXPECT_EQ(eng::Utf8CharacterCount("a\xff" "b"), 3u);
    EXPECT_EQ(eng::Utf8Prefix("\xe4\xbd", 1), "\xe4");
}

class MeshTextTest : public World {};

TEST_F(MeshTextTest, APreferredHeightFollowsTheLinesAtTheRectanglesWidth) {
    eng::SceneObject& object = Spawn("m_text");
    eng::RectTransform::Of(object).SetSizeDelta({100, 10});
    eng::MeshText& text = object.AddComponent<eng::MeshText>();
    text.SetFontSize(20);
    text.SetText("0123456789abcdefghij");  // 200 wide: two lines in 100
    ExpectVectorNear(text.PreferredSize(), {200, 50});
    text.SetWordWrapping(false);
    ExpectVectorNear(text.PreferredSize(), {200, 25});
}

}  // namespace
}  // namespace thimbra::test
