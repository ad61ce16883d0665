#include "engine/assets/ContentHash.h"
#include "engine/core/FileIo.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace eng {
namespace {

using ::testing::HasSubstr;

TEST(ContentHash, KnownValues) {
    // The empty input's value is xxHash's published XXH128 reference (what `xxhsum -H2` prints for an empty file);
    // the others were computed once with libxxhash 0.8.1's XXH3_128bits, as xxhsum was not installed.
    EXPECT_EQ(ContentHash::OfBytes("").ToHex(), "99aa06d3014798d86001c324468d497f");
    EXPECT_EQ(ContentHash::OfBytes("abc").ToHex(), "06b05ab6733a618578af5f94892f3950");
    EXPECT_EQ(ContentHash::OfBytes("thimbra").ToHex(), "b19021fd3c68fefcf7a401aa38766a4c");
}

TEST(ContentHash, FileIsHashedLikeItsBytes) {
    // Larger than several read pieces, and not a multiple of their size.
    std::string bytes(300'001, '\0');
    std::mt19937 random(7);
    for (char& c : bytes) c = static_cast<char>(random());
    thimbra::test::TempDir folder;
    ASSERT_TRUE(WriteFileAtomically(folder.Path() / "lua.assetbundle", bytes, nullptr));
    std::string error;
    EXPECT_EQ(ContentHash::OfFile(folder.Path() / "lua.assetbundle", &error), ContentHash::OfBytes(bytes)) << error;
    ASSERT_TRUE(WriteFileAtomically(folder.Path() / "empty", "", nullptr));
    EXPECT_EQ(ContentHash::OfFile(folder.Path() / "empty", &error), ContentHash::OfBytes("")) << error;

    EXPECT_FALSE(ContentHash::OfFile(folder.Path() / "missing", &error));
    EXPECT_THAT(error, HasSubstr("cannot open '" + (folder.Path() / "missing").string() + "'"));
}

TEST(ContentHash, HexRoundTripAndRejects) {
    const ContentHash hash = ContentHash::OfBytes("ui_launch_prefab.assetbundle");
    EXPECT_EQ(ContentHash::FromHex(hash.ToHex()), hash);
    EXPECT_EQ(ContentHash::FromHex("99AA06D3014798D86001C324468D497F"), ContentHash::OfBytes(""));
    EXPECT_EQ(ContentHash::FromHex("0000000000000001000000000000000f"), ContentHash(1, 15));
    EXPECT_TRUE(ContentHash().IsZero());
    EXPECT_EQ(ContentHash().ToHex(), std::string(32, '0'));

    const std::vector<std::string> rejected = {
        "",
        "99aa06d3014798d86001c324468d497",
        "99aa06d3014798d86001c324468d497f0",
        "99aa06d3014798d86001c324468d497g",
        " 9aa06d3014798d86001c324468d497f",
        "0x99aa06d3014798d86001c324468d49",
        "-9aa06d3014798d86001c324468d497f",
    };
    for (const std::string& text : rejected) EXPECT_FALSE(ContentHash::FromHex(text)) << text;
}

}  // namespace
}  // namespace eng
