/*
 * Compares the cipher with known results, then checks round trips, long keys and the refusal of
 * bad input. The plain text is padded to whole four-byte words and followed by a word with its
 * length; Decrypt uses that word to drop the padding and to notice data or a key that does not
 * fit.
 */
#include <gtest/gtest.h>

#include "src/base/Xxtea.h"

namespace thimbra {
namespace {

constexpr const char* kKey = "testingkey1234";

std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

TEST(XxteaTest, MatchesTheReferenceCipher) {
    // Computed with an independent implementation of the published algorithm.
    EXPECT_EQ(Xxtea::Encrypt("print('hi')", "vellumgar2031"), FromHex("c316733ddd1c6e3e7620b8aab3eff4b8"));
    // One character fills one padded word, and the length word makes it 8 bytes; the 11 characters
    // above take 16.
    EXPECT_EQ(Xxtea::Encrypt("a", "vellumgar2031"), FromHex("e249798cc2fdbc06"));
}

TEST(XxteaTest, RoundTripsEveryPaddingLength) {
    // Lengths 1 to 9 meet every remainder modulo 4, including texts that need no padding.
    for (std::size_t length = 1; length <= 9; ++length) {
        const std::string plain(length, static_cast<char>('a' + length));
        const std::string cipher = Xxtea::Encrypt(plain, kKey);
        EXPECT_EQ(cipher.size() % 4, 0u);
        EXPECT_EQ(Xxtea::Decrypt(cipher, kKey), plain) << "length " << length;
    }
    EXPECT_EQ(Xxtea::Encrypt("", kKey), "");
    EXPECT_EQ(Xxtea::Decrypt("", kKey), "");
}

TEST(XxteaTest, KeysLongerThanSixteenBytesAreCut) {
    const std::string cipher = Xxtea::Encrypt("local x = 1", "0123456789abcdefIGNORED");
    EXPECT_EQ(Xxtea::Decrypt(cipher, "0123456789abcdef"), "local x = 1");
}

TEST(XxteaTest, DataThatCannotBeACipherTextIsInvalid) {
    const std::string cipher = Xxtea::Encrypt("return 42", kKey);
    EXPECT_FALSE(Xxtea::Decrypt(cipher.substr(0, cipher.size() - 1), kKey)) << "not whole words";
    EXPECT_FALSE(Xxtea::Decrypt(cipher.substr(0, 4), kKey)) << "no length word";
    EXPECT_FALSE(Xxtea::Decrypt(cipher, "anotherkey99999")) << "the recorded length does not fit";
    std::string damaged = cipher;
    damaged[0] = static_cast<char>(damaged[0] ^ 0x55);
    EXPECT_FALSE(Xxtea::Decrypt(damaged, kKey));
}

}  // namespace
}  // namespace thimbra
