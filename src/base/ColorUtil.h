#pragma once

#include <optional>
#include <string_view>

#include "engine/math/Color.h"

namespace thimbra {

class ColorUtil {
public:
    // "AARRGGBB" or "RRGGBB" hex text (any "#" removed, surrounding white space ignored). A text shorter than
    // 6 characters is opaque black; one that then lacks 8 hex digits is refused (nullopt).
    [[nodiscard]] static std::optional<eng::Color> ToColor(std::string_view text);
    // HTML colours: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a basic colour name ("red"); all zeros when the
    // text is none of these.
    static eng::Color TryParseHtmlString(std::string_view text);
};

}  // namespace thimbra
