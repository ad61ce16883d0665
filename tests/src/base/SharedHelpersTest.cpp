/*
 * Tests a range of small helpers that have little to do with each other: singletons, hierarchy
 * lookups, text and colour parsing, time, geometry and binary writing. Tests that need scene
 * objects run in a test world, which supplies Spawn and the frame steps; the rest call plain
 * functions. Singleton state is static, so those tests either compare with an earlier reading or
 * release the instance themselves. The binary tests turn the written bytes into hex text, so that
 * a wrong byte shows up in the failure message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <stdexcept>

#include "src/base/BinaryWriterExtensions.h"
#include "src/base/ColorUtil.h"
#include "src/base/CommonTool.h"
#include "src/base/FindChildTool.h"
#include "src/base/GameObjectTool.h"
#include "src/base/InvariantInteger.h"
#include "src/base/MathUtil.h"
#include "src/base/MonoSingleton.h"
#include "src/base/MultiKeyDictionary.h"
#include "src/base/ObjectExtension.h"
#include "src/base/Singleton.h"
#include "src/base/TimeUtil.h"
#include "tests/support/TempDir.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

// Counts how often its hooks run, which tells creating a service from merely looking it up.
class FirstService : public MonoSingleton<FirstService> {
public:
    void Init() override { ++inits; }
    void Dispose() override { ++disposals; }
    int inits = 0;
    // Static, so that it can be read after the service is destroyed. It keeps its value from test
    // to test, so only differences mean anything.
    inline static int disposals = 0;
};

// A second type shows that each service gets its own object while both share one Boot parent.
class SecondService : public MonoSingleton<SecondService> {};

using SingletonTest = test::World;

TEST_F(SingletonTest, InstanceCreatesOneObjectBelowBoot) {
    FirstService& first = FirstService::Instance();
    EXPECT_EQ(&FirstService::Instance(), &first);
    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(first.Owner().Name(), "FirstService");
    SecondService& second = SecondService::Instance();
    eng::Transform* boot = first.GetTransform().Parent();
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->Owner().Name(), "Boot");
    EXPECT_EQ(second.GetTransform().Parent(), boot);
    EXPECT_TRUE(boot->Owner().GetScene().IsPersistent());
    EXPECT_EQ(boot->ChildCount(), 2u);
}

TEST_F(SingletonTest, APlacedComponentRegistersAndASecondOneDoesNot) {
    eng::SceneObject& placed = Spawn("placed");
    FirstService& registered = placed.AddComponent<FirstService>();
    eng::SceneObject& extra = Spawn("extra");
    FirstService& second = extra.AddComponent<FirstService>();
    EXPECT_EQ(&FirstService::Instance(), &registered);
    // The latecomer is still initialised and moved to the persistent scene; it just does not take
    // the slot from the first.
    EXPECT_EQ(second.inits, 1);
    EXPECT_TRUE(extra.GetScene().IsPersistent());
}

TEST_F(SingletonTest, DestroySelfDisposesAndClearsTheSlot) {
    FirstService& first = FirstService::Instance();
    const int disposalsBefore = FirstService::disposals;
    first.DestroySelf();
    EXPECT_EQ(FirstService::disposals, disposalsBefore + 1);
    EXPECT_EQ(FirstService::Registered(), nullptr);
    StepFrames(1);
    EXPECT_NE(&FirstService::Instance(), nullptr);
}

struct Counter : Singleton<Counter> {
    void Init() override { ++value; }
    int value = 0;
};

TEST(PlainSingletonTest, InstanceIsMadeOnceUntilReleased) {
    Counter& first = Counter::instance();
    EXPECT_EQ(first.value, 1);
    EXPECT_EQ(&Counter::instance(), &first);
    // The reference first must not be used after this. A value of 1 means that Init ran once on a
    // new object; a second Init on the old one would give 2.
    Counter::Release();
    EXPECT_EQ(Counter::instance().value, 1);
}

TEST(MultiKeyDictionaryTest, IndexerCreatesAndContainsKeyDoesNot) {
    MultiKeyDictionary<std::string, int, float> table;
    EXPECT_FALSE(table.ContainsKey("absent", 1));
    EXPECT_TRUE(table.empty());
    table["a"][1] = 2.5f;
    EXPECT_TRUE(table.ContainsKey("a", 1));
    EXPECT_FALSE(table.ContainsKey("a", 2));
    // Reading through the indexer already adds the outer key b with an empty inner table, so the
    // size below is 2. Use ContainsKey for a lookup that must not change the table.
    EXPECT_TRUE(table["b"].empty());
    EXPECT_EQ(table.size(), 2u);
}

using HierarchyToolTest = test::World;

TEST_F(HierarchyToolTest, FindChildPrefersDirectChildrenThenSearchesDepthFirst) {
    eng::SceneObject& root = Spawn("root");
    eng::SceneObject& a = Spawn("a", &root.GetTransform());
    // The inner Spawn makes a1 below a, so this target sits three levels down, at
    // root/a/a1/target. The one below b is only two levels down, yet it loses because the whole
    // branch of a is searched first.
    eng::SceneObject& deepTarget = Spawn("target", &Spawn("a1", &a.GetTransform()).GetTransform());
    eng::SceneObject& b = Spawn("b", &root.GetTransform());
    Spawn("target", &b.GetTransform());
    EXPECT_EQ(FindChildTool::FindChild(&root.GetTransform(), "target"), &deepTarget.GetTransform());
    // Added after a and b, but a direct child wins over any deeper match, whatever its place among
    // its siblings.
    eng::SceneObject& direct = Spawn("target", &root.GetTransform());
    EXPECT_EQ(FindChildTool::FindChild(&root.GetTransform(), "target"), &direct.GetTransform());
    EXPECT_EQ(FindChildTool::FindChild(&root.GetTransform(), "none"), nullptr);
    EXPECT_EQ(FindChildTool::FindChild(nullptr, "target"), nullptr);
}

TEST_F(HierarchyToolTest, FindFollowsThePathSegments) {
    eng::SceneObject& root = Spawn("UIRoot");
    eng::SceneObject& layer = Spawn("LuanchLayer", &root.GetTransform());
    eng::SceneObject& tip = Spawn("tip", &layer.GetTransform());
    EXPECT_EQ(GameObjectTool::Find(&root, ""), &root);
    EXPECT_EQ(GameObjectTool::Find(&root, "LuanchLayer"), &layer);
    EXPECT_EQ(GameObjectTool::Find(&root, "LuanchLayer/tip"), &tip);
    // Each segment is looked up among direct children only, so tip is not found from the root
    // although it exists one level further down.
    EXPECT_EQ(GameObjectTool::Find(&root, "tip"), nullptr);
    EXPECT_EQ(GameObjectTool::Find(nullptr, "LuanchLayer"), nullptr);
    EXPECT_FALSE(ObjectExtension::IsNull(eng::Ref<eng::SceneObject>(tip)));
    EXPECT_TRUE(ObjectExtension::IsNull(eng::Ref<eng::SceneObject>()));
}

struct ResourceFolder {
    test::TempDir dir;
};

// ResourceFolder comes first in the base list because bases are constructed in that order: the
// temporary folder must exist before World receives its path. As an ordinary member it would be
// created too late. Destruction runs the other way round, so the folder also outlives the world.
class BuiltinTemplateTest : protected ResourceFolder, public test::World {
protected:
    BuiltinTemplateTest() : World(Settings(dir)) {}
    static eng::EngineSettings Settings(const test::TempDir& folder) {
        eng::EngineSettings settings;
        settings.dataPath = folder.Path().string();
        return settings;
    }
};

TEST_F(BuiltinTemplateTest, InstantiatedTemplatesSurviveSceneChanges) {
    // The name ui/log_viewer is looked up as resources/ui/log_viewer.json below the data path, so
    // the file has to be written before the call.
    dir.Write("resources/ui/log_viewer.json", R"({"name": "log_viewer", "children": [{"name": "list"}]})");
    eng::SceneObject* viewer = GameObjectTool::Instantiate("ui/log_viewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Name(), "log_viewer");
    EXPECT_TRUE(viewer->GetScene().IsPersistent());
    EXPECT_EQ(GameObjectTool::Instantiate("ui/missing"), nullptr);
    EXPECT_EQ(GameObjectTool::Instantiate("../outside"), nullptr);
}

// Versions, sizes, channel numbers and the Java side's result codes are read this way from outside texts.
TEST(InvariantIntegerTest, OneOptionalSignDigitsAndSurroundingWhiteSpace) {
    // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // an int. One past either side of the syntax or the range gives no value: 2147483648 is
    // refused, not wrapped round.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"42", 42},         {" -7\r\n", -7},   {"+5", 5},           {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},      {"2147483648", std::nullopt}, {"", std::nullopt},
        {" ", std::nullopt}, {"+", std::nullopt}, {"+-5", std::nullopt}, {"-+5", std::nullopt},
        {"--5", std::nullopt}, {"5 5", std::nullopt}, {"0x10", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseInvariantInteger(text), value) << text;
}

TEST(ColorUtilTest, ToColorReadsAlphaFirst) {
    EXPECT_EQ(ColorUtil::ToColor("#FFFFFF"), eng::Color::White());
    // Eight digits are read as alpha, red, green, blue: 80 gives alpha 128/255 and FF gives full
    // red. With six digits the colour is opaque.
    EXPECT_EQ(ColorUtil::ToColor("80FF0000"), (eng::Color{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_EQ(ColorUtil::ToColor("  #00ff00 "), eng::Color::Green());
    // Five digits quietly give black, whereas seven digits or letters beyond F throw, so a caller
    // has to be ready for both.
    EXPECT_EQ(ColorUtil::ToColor("12345"), eng::Color::Black());
    EXPECT_THROW(ColorUtil::ToColor("1234567"), std::invalid_argument);
    EXPECT_THROW(ColorUtil::ToColor("GGGGGG"), std::invalid_argument);
}

TEST(ColorUtilTest, HtmlColours) {
    EXPECT_EQ(ColorUtil::TryParseHtmlString("#F00"), eng::Color::Red());
    // Here alpha comes last, the reverse of ToColor: 0000FF is blue and 80 the alpha. In the
    // three-digit form above, each digit stands for a doubled one, F for FF.
    EXPECT_EQ(ColorUtil::TryParseHtmlString("#0000FF80"), (eng::Color{0, 0, 1, 128.0f / 255.0f}));
    EXPECT_EQ(ColorUtil::TryParseHtmlString("white"), eng::Color::White());
    // Text that cannot be parsed gives the clear colour and no exception, so it cannot be told
    // from a valid, fully transparent black.
    EXPECT_EQ(ColorUtil::TryParseHtmlString("#12"), eng::Color::Clear());
    EXPECT_EQ(ColorUtil::TryParseHtmlString("nonsense"), eng::Color::Clear());
}

TEST(CommonToolTest, DictionaryToJson) {
    const std::map<std::string, std::string> empty;
    EXPECT_EQ(CommonTool::DictionaryToJson(&empty), "{}");
    EXPECT_EQ(CommonTool::DictionaryToJson(nullptr), "{}");
    const std::map<std::string, std::string> two = {{"a", "1"}, {"b", "x"}};
    EXPECT_EQ(CommonTool::DictionaryToJson(&two), "{\"a\":\"1\",\"b\":\"x\"}");
}

TEST(TimeUtilTest, StampsAgreeWithTheSystemClock) {
    // The clock is read on both sides of the call, so the stamp has to fall between the two
    // readings even if a second ticks over meanwhile.
    const std::int64_t before = std::time(nullptr);
    const std::int32_t stamp = TimeUtil::GetTimestamp();
    const std::int64_t after = std::time(nullptr);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after + 1);
    EXPECT_EQ(TimeUtil::TimestampToLocal(1000), 1000 + TimeUtil::LocalOffsetSeconds());
    EXPECT_NEAR(TimeUtil::GetLocalTimestamp(), stamp + TimeUtil::LocalOffsetSeconds(), 2);
}

TEST(CrossPointTest, SegmentsMeetOrNot) {
    // Starts at a value that no case produces, so that a result left unwritten would be noticed.
    eng::Vector2 result{9, 9};
    EXPECT_TRUE(MathUtil::getCrossPoint({0, 0}, {2, 2}, {0, 2}, {2, 0}, result));
    EXPECT_EQ(result, (eng::Vector2{1, 1}));
    // The lines y = 0 and y = 1 are parallel. The old (1, 1) is overwritten with (0, 0), which
    // could also be a real crossing, so only the return value tells whether there is one.
    EXPECT_FALSE(MathUtil::getCrossPoint({0, 0}, {2, 0}, {0, 1}, {2, 1}, result));
    EXPECT_EQ(result, (eng::Vector2{0, 0}));
    EXPECT_TRUE(MathUtil::getCrossPoint({0, 0}, {2, 0}, {2, -1}, {2, 1}, result)) << "an end point touching counts";
    EXPECT_EQ(result, (eng::Vector2{2, 0}));
    // The extended lines would cross at (2, 0), but the first segment already ends at x = 1.
    EXPECT_FALSE(MathUtil::getCrossPoint({0, 0}, {1, 0}, {2, -1}, {2, 1}, result));
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // The bytes are taken as unsigned; a signed char of 0x80 or more would be negative and index
    // outside the digits.
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

TEST(BinaryWriterTest, NumbersAreLittleEndianInTheirWidth) {
    BinaryWriter writer;
    BinaryWriterExtensions::WriteBool(writer, true);
    BinaryWriterExtensions::WriteSbyte(writer, -2);
    BinaryWriterExtensions::WriteShort(writer, -2);
    BinaryWriterExtensions::WriteUShort(writer, 0x1234);
    BinaryWriterExtensions::WriteInt(writer, 1);
    BinaryWriterExtensions::WriteLong(writer, -1);
    BinaryWriterExtensions::WriteFloat(writer, 1.0f);
    BinaryWriterExtensions::WriteDouble(writer, 2.0);
    // In order: 01, fe, feff, 3412, 01000000, eight times ff, 0000803f and 0000000000000040, each
    // number with its low byte first.
    EXPECT_EQ(Hex(writer.Bytes()), "01fefeff341201000000ffffffffffffffff0000803f0000000000000040");
}

TEST(BinaryWriterTest, StringsCarryTheirLengthInSevenBitGroups) {
    BinaryWriter shortText;
    // The prefix counts bytes, not characters: the accented letter takes two bytes in UTF-8, so
    // two characters give a length of 3.
    BinaryWriterExtensions::WriteString(shortText, "h\xC3\xA9");
    EXPECT_EQ(Hex(shortText.Bytes()), "0368c3a9");
    BinaryWriter longText;
    BinaryWriterExtensions::WriteString(longText, std::string(200, 'x'));
    // 200 is 1 × 128 + 72. The low seven bits come first with the continuation bit set, 72 + 128 =
    // 0xc8, followed by 01.
    EXPECT_EQ(Hex(longText.Bytes().substr(0, 2)), "c801");
    EXPECT_EQ(longText.Size(), 202u);
}

TEST(BinaryWriterTest, CharactersSlicesAndDecimals) {
    BinaryWriter writer;
    BinaryWriterExtensions::WriteChar(writer, U'\u4E2D');
    EXPECT_TRUE(BinaryWriterExtensions::WriteChars(writer, {U'a', U'b', U'c'}, 1, 2));
    // Five bytes from offset 2 run past the end of abc. The call returns false and writes nothing,
    // as the bytes below show: the character, then b and c.
    EXPECT_FALSE(BinaryWriterExtensions::WriteBuffer(writer, "abc", 2, 5));
    EXPECT_EQ(Hex(writer.Bytes()), "e4b8ad6263");

    BinaryWriter decimal;
    // A decimal takes 16 bytes: the first twelve hold the integer, low byte first, and the last
    // two hold the scale and the sign bit.
    ASSERT_TRUE(BinaryWriterExtensions::WriteDecimal(decimal, -1.5));
    // 15 with scale 1, negative.
    EXPECT_EQ(Hex(decimal.Bytes()), "0f000000000000000000000000000180");
    BinaryWriter integral;
    // A whole number keeps its trailing zeros: 1200 is 0x04b0 with scale 0, not 12 with a negative
    // scale.
    ASSERT_TRUE(BinaryWriterExtensions::WriteDecimal(integral, 1200));
    EXPECT_EQ(Hex(integral.Bytes()), "b0040000000000000000000000000000");
    EXPECT_FALSE(BinaryWriterExtensions::WriteDecimal(integral, std::nan("")));
}

}  // namespace
}  // namespace thimbra
