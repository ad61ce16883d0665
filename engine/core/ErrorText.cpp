/*
 * Hands error messages back through an optional out-parameter and turns outside text into a
 * quoted, escaped and length-limited form for them.
 */
#include "engine/core/ErrorText.h"

#include "engine/core/Utf8.h"

#include <cstddef>
#include <utility>

namespace eng {
namespace {

constexpr std::size_t kMaxQuotedBytes = 120;

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string_view ShortenAtCharacterBoundary(std::string_view text) {
    if (text.size() <= kMaxQuotedBytes) return text;
    // Steps back while the first byte left out is a continuation byte, so no character is split:
    // with a three-byte character at bytes 119 to 121, the cut moves from 120 to 119.
    std::size_t end = kMaxQuotedBytes;
    while (end > 0 && IsUtf8Continuation(text[end])) --end;
    return text.substr(0, end);
}

void AppendEscaped(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0F]);
}

}  // namespace

void SetError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

std::string Quoted(std::string_view text) {
    // Judged on the whole text before shortening, so one bad byte beyond the cut still escapes the
    // high bytes shown.
    const bool escapeHighBytes = !IsValidUtf8(text);
    const std::string_view shown = ShortenAtCharacterBoundary(text);
    std::string out = "'";
    for (char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || (escapeHighBytes && byte >= 0x80)) {
            AppendEscaped(out, byte);
        } else {
            out.push_back(c);
        }
    }
    if (shown.size() < text.size()) out += "...";
    out += "'";
    return out;
}

}  // namespace eng
