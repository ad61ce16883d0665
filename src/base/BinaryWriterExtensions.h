#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "src/base/BinaryWriter.h"

namespace thimbra {

// The binary message encoding the game server and scripts share: integers and floats little-endian in their
// natural width, booleans as one byte, characters UTF-8 encoded, strings as their UTF-8 length in 7-bit groups
// (least significant first, high bit on all but the last) followed by the bytes.
class BinaryWriterExtensions {
public:
    static void WriteBool(BinaryWriter& writer, bool value);
    static void WriteByte(BinaryWriter& writer, std::uint8_t value);
    static void WriteSbyte(BinaryWriter& writer, std::int8_t value);
    static void WriteChar(BinaryWriter& writer, char32_t value);
    static void WriteChars(BinaryWriter& writer, const std::vector<char32_t>& chars);
    // The slice [index, index + count); a slice outside the array writes nothing and returns false.
    static bool WriteChars(BinaryWriter& writer, const std::vector<char32_t>& chars, std::size_t index,
                           std::size_t count);
    static void WriteShort(BinaryWriter& writer, std::int16_t value);
    static void WriteUShort(BinaryWriter& writer, std::uint16_t value);
    static void WriteInt(BinaryWriter& writer, std::int32_t value);
    static void WriteUInt(BinaryWriter& writer, std::uint32_t value);
    static void WriteLong(BinaryWriter& writer, std::int64_t value);
    static void WriteULong(BinaryWriter& writer, std::uint64_t value);
    static void WriteFloat(BinaryWriter& writer, float value);
    static void WriteDouble(BinaryWriter& writer, double value);
    // The 16-byte decimal layout (96-bit magnitude in three little-endian words, then a word with the scale in
    // bits 16-23 and the sign in bit 31), holding `value` with at most 15 significant digits. A value that does
    // not fit (infinite, NaN or beyond 96 bits) writes nothing and returns false.
    static bool WriteDecimal(BinaryWriter& writer, double value);
    static void WriteString(BinaryWriter& writer, std::string_view utf8);
    static void WriteBuffer(BinaryWriter& writer, std::string_view bytes);
    // The slice [index, index + count); a slice outside the buffer writes nothing and returns false.
    static bool WriteBuffer(BinaryWriter& writer, std::string_view bytes, std::size_t index, std::size_t count);
};

}  // namespace thimbra
