#pragma once

#include "engine/assets/Asset.h"

#include <string>
#include <string_view>

namespace eng {

// Text or raw bytes (the two type tags "text" and "bytes" load as this class): the asset-path map, version
// files, encrypted scripts.
class TextAsset final : public Asset {
public:
    TextAsset(std::string name, std::string type, std::string bytes)
        : Asset(std::move(name)), type_(std::move(type)), bytes_(std::move(bytes)) {}

    std::string_view TypeTag() const override { return type_; }
    const std::string& Bytes() const { return bytes_; }
    // The bytes as UTF-8 text, without a leading byte-order mark.
    std::string_view Text() const;

private:
    void DropContents() override;

    std::string type_;
    std::string bytes_;
};

}  // namespace eng
