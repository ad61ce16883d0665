/*
 * Turns colour texts into engine colours with channels from 0 to 1. ToColor reads hex text with
 * alpha in front, whereas TryParseHtmlString reads HTML notation with alpha at the end and also
 * knows colour names. Both ask their script patch slot first and share HexChannel for the digits.
 */
#include "src/base/ColorUtil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchToColor("ColorUtil", "ToColor");
const eng::bind::PatchSlot kPatchTryParseHtmlString("ColorUtil", "TryParseHtmlString");

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `count` hex digits; each digit stands for itself twice when `count` is 1 ("F" is 255).
std::optional<float> HexChannel(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    // Repeating a hex digit is the same as multiplying by 17: "8" is 8 * 17 = 136, just as "88"
    // is.
    if (digits.size() == 1) value *= 17;
    return static_cast<float>(value) / 255.0f;
}

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

eng::Color ColorUtil::ToColor(std::string_view text) {
    if (auto patched = kPatchToColor.Run<eng::Color>(text)) return *patched;
    const std::string_view trimmed = Trim(text);
    // The length is measured before any "#" is removed, so "#FFF" with its 4 characters is black.
    if (trimmed.size() < 6) return eng::Color::Black();
    std::string digits;
    std::copy_if(trimmed.begin(), trimmed.end(), std::back_inserter(digits), [](char c) { return c != '#'; });
    // Without alpha the colour is opaque: "80FF00" becomes "FF80FF00", which reads as alpha 1, red
    // 128/255, green 1 and blue 0.
    if (digits.size() == 6) digits = "FF" + digits;
    const std::string_view view(digits);
    const auto channel = [view](std::size_t pair) {
        // `pair` counts two-digit groups from the left. Digits after the eighth are ignored.
        return view.size() >= 8 ? HexChannel(view.substr(pair * 2, 2)) : std::nullopt;
    };
    const auto a = channel(0), r = channel(1), g = channel(2), b = channel(3);
    if (!a || !r || !g || !b) {
        throw std::invalid_argument("'" + std::string(text) +
                                    "' is not a colour: expected 8 (AARRGGBB) or 6 (RRGGBB) hexadecimal digits");
    }
    return eng::Color{*r, *g, *b, *a};
}

eng::Color ColorUtil::TryParseHtmlString(std::string_view text) {
    if (auto patched = kPatchTryParseHtmlString.Run<eng::Color>(text)) return *patched;
    // "green" is the HTML colour with 128 of 255, not the full channel that "#0F0" gives. The
    // names are in lower case because the lookup lowers the text before comparing.
    static const std::array<std::pair<std::string_view, eng::Color>, 12> kNames = {{
        {"red", {1, 0, 0, 1}},
        {"green", {0, 128.0f / 255.0f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"gray", {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1}},
        {"grey", {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1}},
        {"orange", {1, 165.0f / 255.0f, 0, 1}},
        {"purple", {128.0f / 255.0f, 0, 128.0f / 255.0f, 1}},
    }};
    // White space is not trimmed here, so " red" matches no name and gives the clear colour.
    if (!text.starts_with('#')) {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const auto& [name, colour] : kNames) {
            if (name == lower) return colour;
        }
        return eng::Color::Clear();
    }
    const std::string_view digits = text.substr(1);
    std::size_t width = 0;
    // The number of digits alone tells the notation: 3 or 4 mean one digit per channel, 6 or 8
    // mean two. Other lengths leave the width at 0.
    if (digits.size() == 3 || digits.size() == 4) width = 1;
    if (digits.size() == 6 || digits.size() == 8) width = 2;
    if (width == 0) return eng::Color::Clear();
    // Alpha starts at 1 and is replaced only when a fourth channel is present. "#F80" fills three
    // channels with 1, 136/255 and 0 and stays opaque.
    std::array<float, 4> channels = {0, 0, 0, 1};
    for (std::size_t i = 0; i * width < digits.size(); ++i) {
        const std::optional<float> channel = HexChannel(digits.substr(i * width, width));
        if (!channel) return eng::Color::Clear();
        channels[i] = *channel;
    }
    return eng::Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace thimbra
