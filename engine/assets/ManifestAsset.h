#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/ManifestCatalogue.h"

#include <memory>

namespace eng {

// The manifest bundle's catalogue as a loaded asset ("AssetBundleManifest", type "manifest").
class ManifestAsset final : public Asset {
public:
    ManifestAsset(std::string name, ManifestCatalogue catalogue)
        : Asset(std::move(name)), catalogue_(std::move(catalogue)) {}

    std::string_view TypeTag() const override;
    // Empty once released.
    const ManifestCatalogue& Catalogue() const { return catalogue_; }

private:
    void DropContents() override { catalogue_ = ManifestCatalogue{}; }

    ManifestCatalogue catalogue_;
};

}  // namespace eng
