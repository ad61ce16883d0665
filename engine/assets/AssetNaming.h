#pragma once
// Rules for the names that bundles and the manifest catalogue carry. The names come from files and servers, and
// later become file names and lookup keys, so each is checked before it is trusted.

#include <string>
#include <string_view>

namespace eng {

// Empty when `name` is a usable asset or bundle name, else what is wrong with it ("contains '..'").
// A usable name is non-empty UTF-8 without control characters, backslashes, ".." or a leading "/", so that it
// can never address anything outside the folder it is resolved in.
std::string_view AssetNameProblem(std::string_view name);

// Empty when `type` is a usable type tag ("texture"), else what is wrong with it. Tags are short lower-case
// identifiers: a-z, 0-9 and '_'.
std::string_view TypeTagProblem(std::string_view type);

// ASCII-only lower-casing: lookups ignore the case of Latin letters and compare every other byte exactly.
std::string FoldAsciiCase(std::string_view text);
constexpr char FoldAsciiChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace eng
