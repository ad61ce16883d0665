/*
 * Encrypts and decrypts byte strings by way of vectors of 32-bit words. Encrypt packs the text
 * into words, appends its length, mixes all words in place and unpacks them; Decrypt runs the same
 * path backwards and checks the length before cutting the padding. Both word routines need at
 * least two words, which their callers ensure.
 */
#include "src/base/Xxtea.h"

#include <array>
#include <cstdint>
#include <vector>

namespace thimbra {

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9;
using Key = std::array<std::uint32_t, 4>;

// Bytes past the end count as zero, which gives both the text and a short key their zero padding:
// "ab" becomes 0x00006261. The cast to unsigned char keeps bytes from 0x80 up from sign-extending
// over the higher ones.
std::uint32_t LoadWord(std::string_view bytes, std::size_t offset) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return word;
}

std::vector<std::uint32_t> ToWords(std::string_view bytes) {
    // Rounds up, so 5 bytes take 2 words.
    std::vector<std::uint32_t> words((bytes.size() + 3) / 4);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = LoadWord(bytes, 4 * i);
    return words;
}

// `length` must not exceed four times the word count, since the words are indexed unchecked.
std::string ToBytes(const std::vector<std::uint32_t>& words, std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(words[i / 4] >> (8 * (i % 4)));
    return bytes;
}

Key MakeKey(std::string_view key) {
    const std::string_view cut = key.substr(0, 16);
    Key words{};
    for (std::size_t i = 0; i < 4; ++i) words[i] = LoadWord(cut, 4 * i);
    return words;
}

std::uint32_t Mix(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p, std::uint32_t e, const Key& key) {
    // The position and the round select the key word: p = 5 and e = 2 give (5 & 3) ^ 2 = 3. The
    // sums rely on unsigned wraparound.
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

void EncryptWords(std::vector<std::uint32_t>& v, const Key& key) {
    const std::size_t n = v.size();
    // Short data gets more rounds: 2 words take 32, and from 53 words on it is 6.
    std::uint32_t rounds = 6 + static_cast<std::uint32_t>(52 / n);
    std::uint32_t sum = 0;
    std::uint32_t z = v[n - 1];
    do {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = 0;
        for (; p < n - 1; ++p) {
            const std::uint32_t y = v[p + 1];
            // z carries the word just changed into the next step, while y is still the old
            // neighbour. DecryptWords has to undo the words in exactly the reverse order for this
            // reason.
            z = v[p] += Mix(sum, y, z, p, e, key);
        }
        const std::uint32_t y = v[0];
        z = v[n - 1] += Mix(sum, y, z, p, e, key);
    } while (--rounds);
}

void DecryptWords(std::vector<std::uint32_t>& v, const Key& key) {
    const std::size_t n = v.size();
    std::uint32_t rounds = 6 + static_cast<std::uint32_t>(52 / n);
    // Starts at the sum that encryption ended with, modulo 2^32, and steps down from there.
    std::uint32_t sum = rounds * kDelta;
    std::uint32_t y = v[0];
    do {
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = n - 1;
        for (; p > 0; --p) {
            const std::uint32_t z = v[p - 1];
            y = v[p] -= Mix(sum, y, z, p, e, key);
        }
        const std::uint32_t z = v[n - 1];
        y = v[0] -= Mix(sum, y, z, p, e, key);
        sum -= kDelta;
    } while (--rounds);
}

}  // namespace

std::string Xxtea::Encrypt(std::string_view plaintext, std::string_view key) {
    if (plaintext.empty()) return {};
    std::vector<std::uint32_t> words = ToWords(plaintext);
    // 5 bytes of text make 2 payload words and this one, so 12 bytes of output.
    words.push_back(static_cast<std::uint32_t>(plaintext.size()));
    EncryptWords(words, MakeKey(key));
    return ToBytes(words, words.size() * 4);
}

std::optional<std::string> Xxtea::Decrypt(std::string_view ciphertext, std::string_view key) {
    if (ciphertext.empty()) return std::string{};
    // Encrypt always writes at least one payload word and the length word.
    if (ciphertext.size() % 4 != 0 || ciphertext.size() < 8) return std::nullopt;
    std::vector<std::uint32_t> words = ToWords(ciphertext);
    DecryptWords(words, MakeKey(key));
    const std::size_t payload = (words.size() - 1) * 4;
    const std::size_t length = words.back();
    // Padding is at most 3 bytes, so an 8-byte payload admits recorded lengths from 5 to 8.
    if (length + 3 < payload || length > payload) return std::nullopt;
    return ToBytes(words, length);
}

}  // namespace thimbra
