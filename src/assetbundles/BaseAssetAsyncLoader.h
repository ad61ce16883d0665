#pragma once

#include <memory>

#include "src/assetbundles/ResourceAsyncOperation.h"

namespace eng {
class Asset;
}

namespace thimbra {

// The loading of one asset.
class BaseAssetAsyncLoader : public ResourceAsyncOperation {
public:
    // The loaded asset once done; null if its bundle does not hold it or could not be loaded.
    std::shared_ptr<eng::Asset> asset;

    void Dispose() override { asset.reset(); }
};

}  // namespace thimbra
