#include "src/update/UrlList.h"

#include <nlohmann/json.hpp>

namespace thimbra {

namespace {

bool IsAddress(const std::string& url) {
    for (std::string_view scheme : {"http://", "https://", "file://"}) {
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
    if (!IsAddress(list.Url)) {
        return Refuse(error, "URL list: \"Url\" is not an http, https or file address: " + list.Url);
    }
    if (!list.Url.ends_with('/')) list.Url += '/';
    return list;
}

}  // namespace thimbra
