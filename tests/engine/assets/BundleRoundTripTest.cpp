/*
 * Builds bundles in memory or in a temporary folder and checks that BundleReader gives back what
 * BundleWriter stored. The sample data takes one path: kAssets goes through WriteAssets, which
 * fills a writer and serializes it, and the bytes are then parsed, or compared with those
 * RawBundle builds independently. Other tests cover names and types the writer refuses, and file
 * writes and loads that succeed or fail. Tests read kAssets by position, so its order matters.
 */
#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/BundleWriter.h"
#include "tests/engine/assets/RawBundle.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using ::testing::HasSubstr;

// Gives 1024 bytes: the values 0 to 255 in order, four times over, so NUL and bytes above 127 must
// survive the round trip.
std::string EveryByteValue() {
    std::string bytes;
    for (int round = 0; round < 4; ++round) {
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

std::string Compressible(std::size_t size) {
    std::string bytes;
    while (bytes.size() < size) bytes += "enemy_spawn_point;";
    // The phrase is 18 bytes long, so for 3 MiB the loop overshoots to 3145734 bytes and this cuts
    // the last copy to end at 3145728.
    bytes.resize(size);
    return bytes;
}

// Position 1 must stay the texture and position 3 the large repetitive asset, as tests index them
// directly. The empty asset covers a block of zero length.
const std::vector<test::RawAsset> kAssets = {
    {"lua/main.lua", "text", "print('launch')\n"},
    {"ui/textures/icon.png", "texture", EveryByteValue()},
    {"ui/empty.bytes", "bytes", ""},
    {"battle/prefabs/room.prefab", "template", Compressible(3 * 1024 * 1024)},
    {"ui/文字/标题.txt", "text", "UTF-8 name"},
};

std::string WriteAssets(const std::vector<test::RawAsset>& assets) {
    BundleWriter writer;
    for (const test::RawAsset& asset : assets) {
        std::string error;
        // An ASSERT macro would not compile here, since it returns without a value; a refused
        // asset is reported and the loop goes on.
        EXPECT_TRUE(writer.AddEntry(asset.name, asset.type, asset.contents, &error)) << error;
    }
    return writer.Serialize();
}

TEST(BundleRoundTrip, EveryEntryReadsBackAsWritten) {
    std::string error;
    const std::optional<BundleData> bundle = BundleReader::Parse(WriteAssets(kAssets), &error, "round-trip");
    ASSERT_TRUE(bundle) << error;
    ASSERT_EQ(bundle->Entries().size(), kAssets.size());
    for (std::size_t i = 0; i < kAssets.size(); ++i) {
        const BundleEntry& entry = bundle->Entries()[i];
        EXPECT_EQ(entry.name, kAssets[i].name);
        EXPECT_EQ(entry.type, kAssets[i].type);
        EXPECT_EQ(entry.index, i);
        const std::optional<std::string> bytes = bundle->Read(entry, &error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(*bytes, kAssets[i].contents) << entry.name;
    }
    // With 3145728 bytes of contents, the stored block may take at most 157286 bytes to pass.
    const BundleEntry& large = bundle->Entries()[3];
    EXPECT_LT(large.compressedSize * 20, large.uncompressedSize) << "the large repetitive entry is stored compressed";
}

TEST(BundleRoundTrip, WriterProducesTheDocumentedLayout) {
    // Whole files are compared byte for byte, so the writer must also produce the same LZ4 blocks
    // as LZ4_compress_default does in RawBundle.cpp.
    EXPECT_EQ(WriteAssets(kAssets), test::MakeRawBundle(kAssets).Encode());
}

TEST(BundleRoundTrip, EmptyBundleIsValid) {
    std::string error;
    const std::optional<BundleData> bundle = BundleReader::Parse(BundleWriter().Serialize(), &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_TRUE(bundle->Entries().empty());
}

TEST(BundleFind, ExactThenIgnoringCaseThenByType) {
    const std::optional<BundleData> bundle = BundleReader::Parse(WriteAssets(kAssets), nullptr);
    ASSERT_TRUE(bundle);
    // Find is expected to return the address of the bundle's own entry, so comparing pointers
    // proves identity, not just an equal name. A name stored under another type, or given without
    // its extension, yields nullptr.
    const BundleEntry* icon = &bundle->Entries()[1];
    EXPECT_EQ(bundle->Find("ui/textures/icon.png"), icon);
    EXPECT_EQ(bundle->Find("UI/Textures/Icon.PNG"), icon);
    EXPECT_EQ(bundle->Find("ui/textures/icon.png", asset_type::kTexture), icon);
    EXPECT_EQ(bundle->Find("UI/TEXTURES/ICON.PNG", asset_type::kTexture), icon);
    EXPECT_EQ(bundle->Find("ui/textures/icon.png", asset_type::kMaterial), nullptr);
    EXPECT_EQ(bundle->Find("ui/textures/icon"), nullptr);
    EXPECT_EQ(bundle->Find(""), nullptr);
    // Only ASCII letters fold: other bytes must match exactly.
    EXPECT_NE(bundle->Find("UI/文字/标题.TXT"), nullptr);
}

struct RejectedEntry {
    std::string name;
    std::string type;
    std::string expected;
};

TEST(BundleWriter, RefusesUnusableNamesAndTypes) {
    // The lengths 70000 and 256 exceed what the 16-bit name length and 8-bit type length can hold.
    const std::vector<RejectedEntry> cases = {
        {"", "text", "asset name '' is empty"},
        {"ui/../secret.txt", "text", "contains '..'"},
        {"ui\\a.txt", "text", "contains a backslash"},
        {"/etc/passwd", "text", "starts with '/'"},
        {std::string("a\0b", 3), "text", "contains a NUL byte"},
        {"a\nb", "text", "'a\\x0ab' contains a control character"},
        {"ui/\xff\xfe.txt", "text", "'ui/\\xff\\xfe.txt' is not valid UTF-8"},
        {"ui/\xed\xa0\x80.txt", "text", "is not valid UTF-8"},  // an encoded surrogate
        {std::string(70000, 'a'), "text", "longer than 65535 bytes"},
        {"ui/a.txt", "", "type tag '' of 'ui/a.txt' is empty"},
        {"ui/a.txt", "Text", "may only hold a-z, 0-9 and '_'"},
        {"ui/a.txt", std::string(256, 'x'), "longer than 255 bytes"},
        {"lua/main.lua", "text", "'lua/main.lua' is already in the bundle"},
        {"LUA/Main.lua", "text", "'LUA/Main.lua' is already in the bundle (names are compared ignoring case)"},
    };
    for (const RejectedEntry& rejected : cases) {
        // The writer already holds one asset, which the last two cases collide with; a count still
        // at 1 shows the refused entry was not added.
        BundleWriter writer;
        ASSERT_TRUE(writer.AddEntry("lua/main.lua", "text", "x"));
        std::string error;
        EXPECT_FALSE(writer.AddEntry(rejected.name, rejected.type, "data", &error)) << rejected.expected;
        EXPECT_THAT(error, HasSubstr(rejected.expected));
        EXPECT_EQ(writer.EntryCount(), 1u);
    }
}

TEST(BundleFile, WritesAtomicallyAndLoadsBack) {
    thimbra::test::TempDir folder;
    const auto path = folder.Path() / "ui_launch_prefab.assetbundle";
    BundleWriter first;
    ASSERT_TRUE(first.AddEntry("ui/old.txt", "text", "old"));
    std::string error;
    ASSERT_TRUE(first.WriteToFile(path, &error)) << error;
    BundleWriter second;
    ASSERT_TRUE(second.AddEntry("ui/new.txt", "text", "new"));
    // Writing to an existing path must replace the file: the load below expects one entry, not old
    // and new together.
    ASSERT_TRUE(second.WriteToFile(path, &error)) << error;

    const std::optional<BundleData> bundle = BundleReader::LoadFromFile(path, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->Name(), path.string());
    ASSERT_EQ(bundle->Entries().size(), 1u);
    EXPECT_EQ(bundle->Read(bundle->Entries()[0], &error), "new");
    // The {} becomes a default directory_iterator, which is the end, so distance counts the items
    // in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary file is left beside the bundle";
}

TEST(BundleFile, FailuresNameTheFile) {
    thimbra::test::TempDir folder;
    std::string error;
    const auto missing = folder.Path() / "missing.assetbundle";
    EXPECT_FALSE(BundleReader::LoadFromFile(missing, &error));
    EXPECT_EQ(error,
              "bundle '" + missing.string() + "': cannot open '" + missing.string() + "': No such file or directory");

    // A folder given in place of a file must fail at reading, with a different message from a
    // missing file.
    EXPECT_FALSE(BundleReader::LoadFromFile(folder.Path(), &error));
    EXPECT_THAT(error, HasSubstr("cannot read"));

    const auto unwritable = folder.Path() / "no-such-folder" / "a.assetbundle";
    EXPECT_FALSE(BundleWriter().WriteToFile(unwritable, &error));
    EXPECT_THAT(error, HasSubstr((folder.Path() / "no-such-folder").string()));
    EXPECT_THAT(error, HasSubstr("No such file or directory"));
}

}  // namespace
}  // namespace eng
