/*
 * Finds a field by linear search on its exact key; setting a, b and then a again leaves the order
 * a, b.
 */
#include "src/net/HttpParam.h"

#include <algorithm>

namespace thimbra {

std::optional<std::string> HttpParam::Get(std::string_view key) const {
    const Field* field = Find(key);
    if (!field) return std::nullopt;
    return field->value;
}

void HttpParam::SetText(std::string_view key, std::string value) {
    const auto found = std::ranges::find(fields_, key, &Field::key);
    if (found != fields_.end()) {
        found->value = std::move(value);
        return;
    }
    fields_.push_back({std::string(key), std::move(value)});
}

// The pointer lasts only until the next new key, since push_back may move the fields.
const HttpParam::Field* HttpParam::Find(std::string_view key) const {
    const auto found = std::ranges::find(fields_, key, &Field::key);
    return found == fields_.end() ? nullptr : &*found;
}

}  // namespace thimbra
