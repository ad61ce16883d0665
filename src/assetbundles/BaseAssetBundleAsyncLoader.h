#pragma once

#include <memory>
#include <string>

#include "src/assetbundles/ResourceAsyncOperation.h"

namespace eng {
class AssetBundle;
}

namespace thimbra {

// The loading of one bundle and the bundles it depends on.
class BaseAssetBundleAsyncLoader : public ResourceAsyncOperation {
public:
    std::string assetbundleName;
    // The loaded bundle once done; null if it could not be loaded.
    std::shared_ptr<eng::AssetBundle> assetbundle;

    void Dispose() override {
        assetbundleName.clear();
        assetbundle.reset();
    }
};

}  // namespace thimbra
