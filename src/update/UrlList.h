#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace thimbra {

// The start-up server's URL list ("AssetBundleServerUrl.txt"): a JSON object with the text members
// "NeedVersion" (the lowest application version that may take resource updates from this server) and
// "Url" (the resource server's base address).
struct UrlList {
    std::string NeedVersion;
    // Always ends with "/".
    std::string Url;

    // The list, or nothing when the text is not a JSON object whose "NeedVersion" and "Url" are texts and
    // whose "Url" is an http or https address; the caller then treats the list as unavailable.
    // `error` (when given) names what was wrong. A "Url" without its final "/" gets one.
    [[nodiscard]] static std::optional<UrlList> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace thimbra
