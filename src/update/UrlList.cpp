#include "src/update/UrlList.h"

#include <nlohmann/json.hpp>

namespace thimbra {

namespace {

// The list is unsigned outside input, so it may only name a web server; the installed and persistent roots are
// reached by their own paths, never through it.
bool IsWebAddress(const std::string& url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.size() > scheme.size() && url.starts_with(scheme)) return true;
    }
    return false;
}

std::optional<UrlList> Refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<UrlList> UrlList::Parse(std::string_view text, std::string* error) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return Refuse(error, "URL list: not valid JSON");
    if (!json.is_object()) return Refuse(error, "URL list: expected a JSON object");
    const auto needVersion = json.find("NeedVersion");
    const auto url = json.find("Url");
    if (needVersion == json.end() || !needVersion->is_string()) {
        return Refuse(error, "URL list: expected the text member \"NeedVersion\"");
    }
    if (url == json.end() || !url->is_string()) return Refuse(error, "URL list: expected the text member \"Url\"");
    UrlList list{needVersion->get<std::string>(), url->get<std::string>()};
    if (!IsWebAddress(list.Url)) {
        return Refuse(error, "URL list: \"Url\" is not an http or https address: " + list.Url);
    }
    if (!list.Url.ends_with('/')) list.Url += '/';
    return list;
}

}  // namespace thimbra
