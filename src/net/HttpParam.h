#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/base/TextFormat.h"

namespace thimbra {

// The fields of a form post: keys in insertion order, each value kept as its text form. Setting a key that
// is already there replaces its value in place.
class HttpParam {
public:
    struct Field {
        std::string key;
        std::string value;
    };

    HttpParam() = default;
    HttpParam(std::initializer_list<Field> fields) {
        for (const Field& field : fields) Set(field.key, field.value);
    }

    template <class Value>
    void Set(std::string_view key, const Value& value) {
        SetText(key, ToText(value));
    }
    std::optional<std::string> Get(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    const std::vector<Field>& Fields() const { return fields_; }
    std::size_t Size() const { return fields_.size(); }
    bool Empty() const { return fields_.empty(); }

private:
    void SetText(std::string_view key, std::string value);
    const Field* Find(std::string_view key) const;

    std::vector<Field> fields_;
};

}  // namespace thimbra
