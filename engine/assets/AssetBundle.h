#pragma once
// A loaded bundle: a checked bundle file (BundleData) from which assets are made on request. Each asset is
// made once and shared; asking again returns the same object while the bundle is loaded.

#include "engine/assets/Asset.h"
#include "engine/assets/BundleData.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class AssetBundle {
public:
    // Reads and checks the whole file; null with an error naming the file when it is missing, truncated or
    // damaged. `name` is the bundle's name for lookups and logs ("lua.assetbundle").
    static std::unique_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path, std::string name,
                                                     std::string* error);
    // The same for a bundle file held in memory (a download).
    static std::unique_ptr<AssetBundle> LoadFromMemory(std::string_view bytes, std::string name, std::string* error);
    // The same, keeping a share of a file that its reader holds on to instead of a copy.
    static std::unique_ptr<AssetBundle> LoadFromSharedBytes(std::shared_ptr<const std::string> bytes, std::string name,
                                                            std::string* error);

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& Name() const { return name_; }
    // The bundle file's table of contents and data; null once unloaded.
    const BundleData* Data() const { return data_ ? &*data_ : nullptr; }
    bool Contains(std::string_view assetName) const { return data_ && data_->Find(assetName) != nullptr; }
    // Entry names in table-of-contents order (none once unloaded).
    std::vector<std::string> GetAllAssetNames() const;
    // Names of the scene entries, in table-of-contents order.
    std::vector<std::string> GetAllScenePaths() const;
    // A bundle that holds scenes is loaded for its scenes: its first scene is opened when it has loaded.
    bool IsSceneBundle() const { return !GetAllScenePaths().empty(); }

    // The asset of that name (ignoring ASCII case); null when there is none or it cannot be decoded (with an
    // error naming the bundle and the asset). Null for every name once the bundle is unloaded.
    std::shared_ptr<Asset> LoadAsset(std::string_view name, std::string* error = nullptr);
    // The asset of an entry of Data() (found there once by a caller that also needs to know it exists).
    std::shared_ptr<Asset> LoadEntry(const BundleEntry& entry, std::string* error = nullptr);
    // As LoadAsset(name), but only an entry with this type tag answers.
    std::shared_ptr<Asset> LoadAsset(std::string_view name, std::string_view type, std::string* error = nullptr);
    // As LoadAsset(name), but null unless the asset is a T.
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view name, std::string* error = nullptr) {
        static_assert(std::is_base_of_v<Asset, T>, "LoadAsset<T>: T must be an asset type (derived from eng::Asset)");
        return std::dynamic_pointer_cast<T>(LoadAsset(name, error));
    }

    // Drops the bundle file. With `unloadAllLoadedObjects` every asset made from it is released too; without,
    // they stay usable by whoever holds them.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return !data_; }

private:
    AssetBundle(std::string name, BundleData data);
    std::shared_ptr<Asset> Decode(const BundleEntry& entry, std::string* error) const;

    std::string name_;
    std::optional<BundleData> data_;
    // Indexed like the table of contents; assets already made are kept weakly so that unloading with the
    // assets reaches every one still alive, and asking again returns the same object.
    std::vector<std::weak_ptr<Asset>> made_;
};

}  // namespace eng
