#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

// Whether `text` is well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Characters of a text, for texts that are typed out or measured: each well-formed UTF-8 sequence is one
// character, and so is each byte that does not begin one (a damaged text still counts and cuts cleanly).
// The character at `position`, which moves past it; U+FFFD for a byte that begins no well-formed sequence.
char32_t NextUtf8Character(std::string_view text, std::size_t& position);
std::size_t Utf8CharacterCount(std::string_view text);
// The first `count` characters (all of them when there are fewer).
std::string_view Utf8Prefix(std::string_view text, std::size_t count);

}  // namespace eng
