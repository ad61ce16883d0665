/*
 * Validates, decodes, counts and cuts UTF-8 text. Validation and decoding rest on one helper that
 * measures the sequence at an index and answers 0 for a malformed one. Counting and cutting step
 * through the text with the decoder, so both agree on what one character is.
 */
#include "engine/core/Utf8.h"

#include <cstddef>

namespace eng {
namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 if it is malformed (overlong, surrogate, past U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Only the second byte's range depends on the lead byte: the raised minimum shuts out overlong
    // forms, the lowered maximum surrogates and code points past U+10FFFF.
    unsigned char minSecond = 0x80;
    unsigned char maxSecond = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) minSecond = 0xA0;
        if (lead == 0xED) maxSecond = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) minSecond = 0x90;
        if (lead == 0xF4) maxSecond = 0x8F;
    } else {
        return 0;
    }
    // Checked before a continuation byte is read, so a sequence cut off by the end of the text
    // counts as malformed.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < minSecond || byte(i + 1) > maxSecond) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace eng

namespace eng {

char32_t NextUtf8Character(std::string_view text, std::size_t& position) {
    const std::size_t length = Utf8SequenceLength(text, position);
    const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[k])); };
    if (length == 0) {
        // Moving on by one byte even here lets the callers' loops end.
        ++position;
        return U'\uFFFD';
    }
    // Indexed by sequence length, it strips the lead byte's length marker: C3 A9 gives 3, then 3
    // << 6 | 0x29 = U+00E9.
    static constexpr char32_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t character = byte(position) & kLeadMask[length];
    for (std::size_t k = 1; k < length; ++k) character = (character << 6) | (byte(position + k) & 0x3F);
    position += length;
    return character;
}

std::size_t Utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t position = 0; position < text.size(); ++count) NextUtf8Character(text, position);
    return count;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t count) {
    std::size_t position = 0;
    for (std::size_t taken = 0; taken < count && position < text.size(); ++taken) NextUtf8Character(text, position);
    return text.substr(0, position);
}

}  // namespace eng
