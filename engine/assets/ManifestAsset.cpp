/*
 * Reports the type tag under which the catalogue's bundle entry is stored.
 */
#include "engine/assets/ManifestAsset.h"

#include "engine/assets/BundleFormat.h"

namespace eng {

std::string_view ManifestAsset::TypeTag() const { return asset_type::kManifest; }

}  // namespace eng
