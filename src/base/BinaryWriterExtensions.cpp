/*
 * Encodes values for binary messages by appending their bytes to the writer the caller passes in;
 * no state is kept between calls. Multi-byte numbers meet in WriteLittleEndian after a cast to an
 * unsigned type of the same width, and characters pass through Encodable and then AppendUtf8.
 * Operations that can refuse their input do so before the first byte goes out, so a false result
 * leaves the buffer as it was. Nothing tags a value with its type, so a reader has to know the
 * order of the fields.
 */
#include "src/base/BinaryWriterExtensions.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace thimbra {

namespace {

// The decimal layout's 96-bit magnitude needs a wider integer than the standard offers.
__extension__ using Uint128 = unsigned __int128;

// Picks the bytes out by shifting, so the host's own byte order has no influence: 0x12345678 goes
// out as 78 56 34 12. Signed callers cast to the unsigned type first, which keeps the two's
// complement bits.
template <class Unsigned>
void WriteLittleEndian(BinaryWriter& writer, Unsigned value) {
    unsigned char bytes[sizeof(Unsigned)];
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    writer.WriteBytes(bytes, sizeof bytes);
}

// Expects a value that has been through Encodable, because the last branch assumes four bytes are
// enough. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Surrogates and values beyond Unicode cannot be encoded; they become U+FFFD as UTF-8 encoders do.
char32_t Encodable(char32_t c) { return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? U'\uFFFD' : c; }

// Compares with size - index instead of adding index and count, since that sum could wrap around
// for a huge count and seem to fit. An empty slice at the very end (index == size) fits.
bool SliceFits(std::size_t size, std::size_t index, std::size_t count) {
    return index <= size && count <= size - index;
}

}  // namespace

void BinaryWriterExtensions::WriteBool(BinaryWriter& writer, bool value) { WriteByte(writer, value ? 1 : 0); }
void BinaryWriterExtensions::WriteByte(BinaryWriter& writer, std::uint8_t value) { writer.WriteBytes(&value, 1); }
void BinaryWriterExtensions::WriteSbyte(BinaryWriter& writer, std::int8_t value) {
    WriteByte(writer, static_cast<std::uint8_t>(value));
}

void BinaryWriterExtensions::WriteChar(BinaryWriter& writer, char32_t value) {
    std::string utf8;
    AppendUtf8(utf8, Encodable(value));
    writer.WriteBytes(utf8);
}

void BinaryWriterExtensions::WriteChars(BinaryWriter& writer, const std::vector<char32_t>& chars) {
    WriteChars(writer, chars, 0, chars.size());
}

bool BinaryWriterExtensions::WriteChars(BinaryWriter& writer, const std::vector<char32_t>& chars, std::size_t index,
                                        std::size_t count) {
    // Here index and count are in characters, not in the UTF-8 bytes they turn into. No count is
    // written in front of the text.
    if (!SliceFits(chars.size(), index, count)) return false;
    std::string utf8;
    for (std::size_t i = index; i < index + count; ++i) AppendUtf8(utf8, Encodable(chars[i]));
    writer.WriteBytes(utf8);
    return true;
}

void BinaryWriterExtensions::WriteShort(BinaryWriter& writer, std::int16_t value) {
    WriteLittleEndian(writer, static_cast<std::uint16_t>(value));
}
void BinaryWriterExtensions::WriteUShort(BinaryWriter& writer, std::uint16_t value) {
    WriteLittleEndian(writer, value);
}
void BinaryWriterExtensions::WriteInt(BinaryWriter& writer, std::int32_t value) {
    WriteLittleEndian(writer, static_cast<std::uint32_t>(value));
}
void BinaryWriterExtensions::WriteUInt(BinaryWriter& writer, std::uint32_t value) { WriteLittleEndian(writer, value); }
void BinaryWriterExtensions::WriteLong(BinaryWriter& writer, std::int64_t value) {
    WriteLittleEndian(writer, static_cast<std::uint64_t>(value));
}
void BinaryWriterExtensions::WriteULong(BinaryWriter& writer, std::uint64_t value) { WriteLittleEndian(writer, value); }
void BinaryWriterExtensions::WriteFloat(BinaryWriter& writer, float value) {
    // bit_cast hands over the IEEE bits unchanged, so negative zero and NaN payloads survive.
    WriteLittleEndian(writer, std::bit_cast<std::uint32_t>(value));
}
void BinaryWriterExtensions::WriteDouble(BinaryWriter& writer, double value) {
    WriteLittleEndian(writer, std::bit_cast<std::uint64_t>(value));
}

bool BinaryWriterExtensions::WriteDecimal(BinaryWriter& writer, double value) {
    if (!std::isfinite(value)) return false;
    // The shortest decimal text with 15 significant digits gives the digits and the scale exactly.
    char text[64];
    // One digit before the point and 14 after it make the 15 significant digits. Using the
    // absolute value keeps a minus sign out of the text, so the digits sit at index 0 and from
    // index 2 on.
    std::snprintf(text, sizeof text, "%.*e", 14, std::fabs(value));
    const std::string scientific = text;
    const std::size_t ePos = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, ePos - 2);
    int exponent = std::atoi(scientific.c_str() + ePos + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // The value equals digits / 10^scale. For 1.5 the digits are "15" and the exponent 0, giving
    // scale 1; for 1200 they are "12" and 3, giving -2.
    int scale = static_cast<int>(digits.size()) - 1 - exponent;
    // The layout has no negative scale, so zeros are appended instead: "12" with scale -2 becomes
    // "1200" with scale 0.
    while (scale < 0) {
        digits += '0';
        ++scale;
    }
    // Digits beyond 28 decimal places are cut off, not rounded. 1e-30 loses its only digit this
    // way and is written as zero with scale 28.
    if (scale > 28) {
        digits.resize(digits.size() - std::min<std::size_t>(digits.size(), static_cast<std::size_t>(scale - 28)));
        scale = 28;
    }
    Uint128 magnitude = 0;
    for (char digit : digits) {
        magnitude = magnitude * 10 + static_cast<unsigned>(digit - '0');
        // Checked after each digit, so the magnitude is below 2^96 before the next multiplication
        // and cannot overflow 128 bits.
        if (magnitude >> 96) return false;
    }
    // A zero magnitude drops the sign, for -0.0 as well as for a tiny negative value that was cut
    // to nothing.
    const bool negative = std::signbit(value) && magnitude != 0;
    WriteLittleEndian(writer, static_cast<std::uint32_t>(magnitude));
    WriteLittleEndian(writer, static_cast<std::uint32_t>(magnitude >> 32));
    WriteLittleEndian(writer, static_cast<std::uint32_t>(magnitude >> 64));
    WriteLittleEndian(writer, (static_cast<std::uint32_t>(scale) << 16) | (negative ? 0x80000000u : 0u));
    return true;
}

void BinaryWriterExtensions::WriteString(BinaryWriter& writer, std::string_view utf8) {
    std::size_t length = utf8.size();
    // The loop body runs at least once, so an empty string still writes a single 0 byte. A length
    // of 300 is written as AC 02: the low seven bits 0x2C with the high bit set, then 300 >> 7 =
    // 2.
    do {
        std::uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0) group |= 0x80;
        WriteByte(writer, group);
    } while (length != 0);
    writer.WriteBytes(utf8);
}

// Unlike WriteString, no length goes in front of the bytes.
void BinaryWriterExtensions::WriteBuffer(BinaryWriter& writer, std::string_view bytes) { writer.WriteBytes(bytes); }

bool BinaryWriterExtensions::WriteBuffer(BinaryWriter& writer, std::string_view bytes, std::size_t index,
                                         std::size_t count) {
    if (!SliceFits(bytes.size(), index, count)) return false;
    writer.WriteBytes(bytes.substr(index, count));
    return true;
}

}  // namespace thimbra
