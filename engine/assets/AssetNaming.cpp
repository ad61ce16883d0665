/*
 * Checks names and type tags, returning the first rule broken as a view of a string literal, which
 * stays valid for good, or an empty view. Folding replaces single bytes, so lengths stay the same
 * and multi-byte UTF-8 sequences are left as they are.
 */
#include "engine/assets/AssetNaming.h"

#include "engine/assets/BundleFormat.h"
#include "engine/core/Utf8.h"

#include <cstddef>

namespace eng {
namespace {

bool HasControlCharacter(std::string_view text) {
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below
        // 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

}  // namespace

std::string_view AssetNameProblem(std::string_view name) {
    if (name.empty()) return "is empty";
    if (name.find('\0') != std::string_view::npos) return "contains a NUL byte";
    if (HasControlCharacter(name)) return "contains a control character";
    if (!IsValidUtf8(name)) return "is not valid UTF-8";
    if (name.find('\\') != std::string_view::npos) return "contains a backslash";
    // Refused anywhere in the name, so "a..b" fails too.
    if (name.find("..") != std::string_view::npos) return "contains '..'";
    if (name.front() == '/') return "starts with '/'";
    return {};
}

std::string_view TypeTagProblem(std::string_view type) {
    if (type.empty()) return "is empty";
    if (type.size() > bundle_format::kMaxTypeLength) return "is longer than 255 bytes";
    for (char c : type) {
        // Upper case is refused, not folded, since tags are compared exactly.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed) return "may only hold a-z, 0-9 and '_'";
    }
    return {};
}

std::string FoldAsciiCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = FoldAsciiChar(c);
    return folded;
}

}  // namespace eng
