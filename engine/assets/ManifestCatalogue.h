#pragma once
// The catalogue of all bundles that the manifest bundle carries: for each bundle its content hash, its direct
// dependencies, all its dependencies (direct and indirect) and its variant. The bundle build fills one with
// AddBundle and ComputeAllDependencies; the game reads it back from the manifest bundle with LoadFromBundle.

#include "engine/assets/ContentHash.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class BundleData;
class BundleWriter;

// The asset of the manifest bundle that holds the catalogue, stored with type tag eng::asset_type::kManifest.
inline constexpr std::string_view kManifestAssetName = "AssetBundleManifest";

struct CatalogueBundle {
    std::string name;  // the bundle's file name, such as "lua.assetbundle"
    ContentHash hash;
    std::vector<std::string> directDependencies;  // names of other bundles of the catalogue
    std::string variant;                          // empty when the bundle carries no variant
};

class ManifestCatalogue {
public:
    // Adds a bundle. Fails with an error (and adds nothing) when a name is unusable (see AssetNameProblem), the
    // bundle is already in the catalogue or lists a dependency twice. Dependencies may name bundles added later;
    // ComputeAllDependencies checks them. Adding invalidates the computed dependencies.
    [[nodiscard]] bool AddBundle(CatalogueBundle bundle, std::string* error = nullptr);
    [[nodiscard]] bool AddBundle(std::string_view name, ContentHash hash, std::vector<std::string> directDependencies,
                                 std::string* error = nullptr);

    // Computes every bundle's dependencies, direct and indirect. Fails with an error naming the bundles when a
    // dependency names no bundle of the catalogue or the dependencies form a cycle.
    [[nodiscard]] bool ComputeAllDependencies(std::string* error = nullptr);
    bool HasAllDependencies() const { return dependenciesComputed_; }

    std::size_t BundleCount() const { return bundles_.size(); }
    bool Contains(std::string_view name) const { return indexByName_.count(name) != 0; }
    // In the order the bundles were added.
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;
    // All zero for a name that is not in the catalogue.
    ContentHash GetAssetBundleHash(std::string_view name) const;
    // Empty for a name that is not in the catalogue.
    const std::string& GetVariant(std::string_view name) const;
    const std::vector<std::string>& GetDirectDependencies(std::string_view name) const;
    // Each bundle comes after the bundles it depends on, so loading in this order never waits on a later one.
    // Needs HasAllDependencies(). Empty for a name that is not in the catalogue.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;

    // JSON text; needs HasAllDependencies().
    std::string Serialize() const;
    // Parses and checks catalogue JSON from outside: every field's type, names, hashes of 32 hex digits, that
    // dependencies name bundles of the catalogue without a cycle, and that each stored list of all dependencies is
    // exactly what its direct dependencies imply.
    [[nodiscard]] static std::optional<ManifestCatalogue> Parse(std::string_view jsonText, std::string* error);

    // Stores the catalogue in `writer` as kManifestAssetName; needs HasAllDependencies().
    [[nodiscard]] bool AddToBundle(BundleWriter& writer, std::string* error = nullptr) const;
    // Reads the catalogue out of a manifest bundle.
    [[nodiscard]] static std::optional<ManifestCatalogue> LoadFromBundle(const BundleData& bundle, std::string* error);

private:
    struct Record {
        CatalogueBundle bundle;
        std::vector<std::uint32_t> allDependencies;  // indices into bundles_
    };

    const Record* FindRecord(std::string_view name) const;
    // Parse's last step: empty when each stored list of all dependencies is what the direct ones lead to.
    std::string CheckStoredDependencies(std::vector<std::vector<std::string>> storedAll);
    bool ResolveDirectDependencies(std::vector<std::vector<std::uint32_t>>& resolved, std::string* error) const;
    std::string DescribeCycle(const std::vector<std::uint32_t>& path, std::uint32_t repeated) const;
    // Fails once the lists together hold more than `maxTotal` names; Parse bounds the work by its input this way.
    bool ComputeClosures(std::size_t maxTotal, std::string* error);

    std::vector<Record> bundles_;
    std::map<std::string, std::size_t, std::less<>> indexByName_;
    bool dependenciesComputed_ = false;
};

}  // namespace eng
