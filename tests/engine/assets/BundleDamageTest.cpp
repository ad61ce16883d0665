/*
 * Damages a known bundle in one way at a time and checks that the reader's message says what is
 * wrong and where. Each damage function gets its own copy of GoodBundle, edits its fields or bytes
 * and returns the encoded file. Faults in the header, table of contents or sizes must stop Parse,
 * while a second set of cases must pass Parse and fail in Read.
 */
#include "engine/assets/BundleReader.h"
#include "tests/engine/assets/RawBundle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace eng {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Two entries: "ui/a.txt" (entry 0) and "ui/b.png" (entry 1), data right after the 16 + 65 bytes of header and TOC.
// Damage that renames keeps the length, so the data offsets stay right and only the intended check fails.
test::RawBundle GoodBundle() {
    // Entry 0 takes 31 TOC bytes and entry 1 takes 34, the difference being their type tags of 4
    // and 7 characters; the cases below count on these sizes. The PNG bytes contain NULs, so their
    // length of 16 is passed.
    return test::MakeRawBundle({{"ui/a.txt", "text", "hello hello hello hello hello"},
                                {"ui/b.png", "texture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}});
}

struct Damage {
    const char* what;
    // The bundle is taken by value, so one case's edits can't reach the next.
    std::function<std::string(test::RawBundle)> damage;
    std::string expected;
};

std::string Encoded(test::RawBundle bundle) { return bundle.Encode(); }

const std::vector<Damage>& ParseDamages() {
    static const std::vector<Damage> damages = {
        {"empty file", [](test::RawBundle) { return std::string(); },
         "file of 0 bytes is too short for the 16-byte header"},
        {"cut inside the header", [](test::RawBundle b) { return Encoded(b).substr(0, 10); },
         "file of 10 bytes is too short"},
        {"wrong magic",
         [](test::RawBundle b) {
             b.magic = "PK\x03\x04";
             return Encoded(b);
         },
         "not a bundle file"},
        {"newer version",
         [](test::RawBundle b) {
             b.version = 2;
             return Encoded(b);
         },
         "unsupported format version 2 (this build reads version 1)"},
        {"unknown flag",
         [](test::RawBundle b) {
             b.flags = 0x0100;
             return Encoded(b);
         },
         "unsupported flags 0x0100"},
        {"TOC larger than the file",
         [](test::RawBundle b) {
             b.tocSize = 100000;
             return Encoded(b);
         },
         "table of contents of 100000 bytes extends past end of file"},
        {"cut inside the TOC", [](test::RawBundle b) { return Encoded(b).substr(0, 40); },
         "table of contents of 65 bytes extends past end of file (file 40)"},
        {"absurd entry count",
         [](test::RawBundle b) {
             b.entryCount = 0xFFFFFFFF;
             return Encoded(b);
         },
         "table of contents of 65 bytes cannot hold 4294967295 entries"},
        {"one entry more than the TOC holds",
         [](test::RawBundle b) {
             b.entryCount = 2;
             // After the 31 bytes of entry 0, 19 are left: enough for the 15 characters of entry
             // 1's name and tag, but not for its offset and sizes too. The name was read, so the
             // message can quote it.
             b.tocSize = 50;
             return Encoded(b);
         },
         "entry 1 'ui/b.png' offset and sizes run past the end of the table of contents"},
        {"name longer than the TOC",
         [](test::RawBundle b) {
             b.entries[1].name = std::string(300, 'n');
             // 60 leaves 29 bytes for entry 1, far fewer than the 300 of its name, so the message
             // has only the index to go by.
             b.tocSize = 60;
             return Encoded(b);
         },
         "entry 1 name runs past the end of the table of contents"},
        {"TOC bytes left over",
         [](test::RawBundle b) {
             // Only the 31 bytes of entry 0 are used, and the remaining 65 - 31 = 34 must be
             // reported, not ignored.
             b.entryCount = 1;
             return Encoded(b);
         },
         "table of contents has 34 bytes left over (entry count 1)"},
        {"empty name",
         [](test::RawBundle b) {
             b.entries[0].name.clear();
             return Encoded(b);
         },
         "entry 0 name is empty"},
        {"name leaving its folder",
         [](test::RawBundle b) {
             b.entries[0].name = "../../a.txt";
             return Encoded(b);
         },
         "entry 0 '../../a.txt' name contains '..'"},
        {"name with a NUL byte",
         [](test::RawBundle b) {
             // The length of 9 keeps the part after the NUL, and the message writes the NUL out as
             // visible characters.
             b.entries[0].name = std::string("ui/a\0.txt", 9);
             return Encoded(b);
         },
         "entry 0 'ui/a\\x00.txt' name contains a NUL byte"},
        {"bad type tag",
         [](test::RawBundle b) {
             b.entries[1].type = "Texture";
             return Encoded(b);
         },
         "entry 1 'ui/b.png' type tag 'Texture' may only hold a-z, 0-9 and '_'"},
        {"duplicate name",
         [](test::RawBundle b) {
             // Names that differ only in ASCII case count as the same, so a lookup that ignores
             // case has one answer.
             b.entries[1].name = "UI/A.TXT";
             return Encoded(b);
         },
         "entry 1 'UI/A.TXT' has the same name as entry 0 'ui/a.txt'"},
        {"data past the end",
         [](test::RawBundle b) {
             b.entries[1].offset = 5000;
             return Encoded(b);
         },
         "entry 1 'ui/b.png' data extends past end of file (offset 5000, size "},
        {"data size past the end",
         [](test::RawBundle b) {
             // Both sizes change together so that their ratio stays plausible and only the end of
             // the file is crossed.
             b.entries[0].compressedSize = 4000;
             b.entries[0].uncompressedSize = 4000;
             return Encoded(b);
         },
         "entry 0 'ui/a.txt' data extends past end of file (offset 81, size 4000, file "},
        {"file cut inside the data",
         [](test::RawBundle b) {
             std::string bytes = Encoded(b);
             bytes.pop_back();
             return bytes;
         },
         "entry 1 'ui/b.png' data extends past end of file"},
        {"offset near 2^64",
         [](test::RawBundle b) {
             // This is 2^64 - 3. Adding the 18 bytes of data in 64 bits would wrap round to 15,
             // which looks like a place inside the file, so a bounds check can't rely on that sum.
             b.entries[1].offset = ~0ull - 2;
             return Encoded(b);
         },
         "data extends past end of file (offset 18446744073709551613"},
        {"data inside the TOC",
         [](test::RawBundle b) {
             // Offset 20 is inside the file, so a check against its end alone would miss it; data
             // may start at 16 + 65 = 81 at the earliest.
             b.entries[0].offset = 20;
             return Encoded(b);
         },
         "entry 0 'ui/a.txt' data starts inside the header or table of contents, which end at 81"},
        {"absurd uncompressed size",
         [](test::RawBundle b) {
             // The limit of 536870912 is 512 MiB, and Parse applies it to the claimed size, before
             // Read is called.
             b.entries[0].uncompressedSize = 0xFFFFFFF0;
             return Encoded(b);
         },
         "uncompressed size 4294967280 exceeds the limit of 536870912"},
        {"data for an empty entry",
         [](test::RawBundle b) {
             b.entries[0].uncompressedSize = 0;
             return Encoded(b);
         },
         "entry 0 'ui/a.txt' sizes are inconsistent: only an empty entry has no data"},
        {"no data for a full entry",
         [](test::RawBundle b) {
             b.entries[0].compressedSize = 0;
             return Encoded(b);
         },
         "sizes are inconsistent"},
        {"more compressed bytes than LZ4 makes",
         [](test::RawBundle b) {
             // LZ4 needs at most n + n/255 + 16 bytes for n bytes of input. For 1 byte that is 17,
             // and the entry has 18.
             b.entries[1].uncompressedSize = 1;
             return Encoded(b);
         },
         "entry 1 'ui/b.png' compressed size is larger than LZ4 can produce for its uncompressed size (compressed 18, "
         "uncompressed 1)"},
        {"expansion beyond LZ4's limit",
         [](test::RawBundle b) {
             // 18 * 255 + 255 = 4845, while 18 compressed bytes can't grow to more than 255 times
             // their size, 4590.
             b.entries[1].uncompressedSize = b.entries[1].compressedSize * 255 + 255;
             return Encoded(b);
         },
         "uncompressed size is more than LZ4 can expand its compressed size to"},
    };
    return damages;
}

TEST(BundleDamage, ParseNamesWhatIsWrongAndWhere) {
    for (const Damage& damage : ParseDamages()) {
        std::string error;
        EXPECT_FALSE(BundleReader::Parse(damage.damage(GoodBundle()), &error, "damaged.assetbundle")) << damage.what;
        EXPECT_THAT(error, StartsWith("bundle 'damaged.assetbundle': ")) << damage.what;
        EXPECT_THAT(error, HasSubstr(damage.expected)) << damage.what;
    }
}

// Without this check, a fault in the fixture itself could be what the damage cases trip over.
TEST(BundleDamage, TheUndamagedFixtureParses) {
    std::string error;
    EXPECT_TRUE(BundleReader::Parse(GoodBundle().Encode(), &error)) << error;
}

// Damage inside the compressed data only shows when the entry is read; the other entries still read.
TEST(BundleDamage, ReadNamesDamagedData) {
    const std::vector<Damage> damages = {
        {"garbage instead of LZ4",
         [](test::RawBundle b) {
             std::fill(b.data.begin(), b.data.begin() + 10, '\xff');
             return Encoded(b);
         },
         "bundle 'damaged.assetbundle': entry 0 'ui/a.txt' data is damaged (LZ4 cannot decompress its "},
        {"claims one byte more",
         [](test::RawBundle b) {
             // 29 becomes 30. The data still decompresses, and only the comparison of lengths
             // shows the damage.
             ++b.entries[0].uncompressedSize;
             return Encoded(b);
         },
         "bundle 'damaged.assetbundle': entry 0 'ui/a.txt' data decompresses to 29 bytes, expected 30"},
        {"claims one byte less",
         [](test::RawBundle b) {
             // 29 becomes 28, too small for the 29 bytes that come out, so decompression itself
             // fails rather than the length comparison.
             --b.entries[0].uncompressedSize;
             return Encoded(b);
         },
         "entry 0 'ui/a.txt' data is damaged"},
    };
    for (const Damage& damage : damages) {
        std::string error;
        const std::optional<BundleData> bundle =
            BundleReader::Parse(damage.damage(GoodBundle()), &error, "damaged.assetbundle");
        // These files must get through Parse; the test stops here if one doesn't, since bundle is
        // dereferenced next.
        ASSERT_TRUE(bundle) << damage.what << ": " << error;
        EXPECT_FALSE(bundle->Read(bundle->Entries()[0], &error)) << damage.what;
        EXPECT_THAT(error, HasSubstr(damage.expected)) << damage.what;
        EXPECT_TRUE(bundle->Read(bundle->Entries()[1], &error)) << damage.what << ": " << error;
    }
}

}  // namespace
}  // namespace eng
