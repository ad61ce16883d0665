/*
 * Turns a bundle file into shared asset objects. The load functions have BundleReader check the
 * bytes and wrap the result; a request then finds the entry, looks in made_ for a living object
 * and otherwise decompresses and decodes the entry by its type tag. data_ and made_ share the
 * table-of-contents index, so they are filled and dropped together. Once Unload has run, lookups
 * by name fail for good.
 */
#include "engine/assets/AssetBundle.h"

#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleReader.h"
#include "engine/core/ErrorText.h"
#include "engine/assets/ManifestAsset.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureAsset.h"

namespace eng {

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::string name,
                                                       std::string* error) {
    // Errors from the reader, and later from BundleData::Read, name the path; those made in this
    // class use `name`.
    std::optional<BundleData> data = BundleReader::LoadFromFile(path, error);
    if (!data) return nullptr;
    return std::unique_ptr<AssetBundle>(new AssetBundle(std::move(name), std::move(*data)));
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes, std::string name, std::string* error) {
    std::optional<BundleData> data = BundleReader::Parse(bytes, error, name);
    if (!data) return nullptr;
    return std::unique_ptr<AssetBundle>(new AssetBundle(std::move(name), std::move(*data)));
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromSharedBytes(std::shared_ptr<const std::string> bytes,
                                                              std::string name, std::string* error) {
    std::optional<BundleData> data = BundleReader::ParseShared(std::move(bytes), error, name);
    if (!data) return nullptr;
    return std::unique_ptr<AssetBundle>(new AssetBundle(std::move(name), std::move(*data)));
}

// made_ is sized from data_, not from the parameter, which has been moved from by then. This
// relies on data_ being declared before made_.
AssetBundle::AssetBundle(std::string name, BundleData data)
    : name_(std::move(name)), data_(std::move(data)), made_(data_->Entries().size()) {}

// Destruction leaves living assets unreleased, as Unload(false) does.
AssetBundle::~AssetBundle() = default;

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (!data_) return names;
    for (const BundleEntry& entry : data_->Entries()) names.push_back(entry.name);
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> names;
    if (!data_) return names;
    for (const BundleEntry& entry : data_->Entries()) {
        if (entry.type == asset_type::kScene) names.push_back(entry.name);
    }
    return names;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view name, std::string* error) {
    if (!data_) {
        SetError(error, "bundle " + Quoted(name_) + " is unloaded");
        return nullptr;
    }
    const BundleEntry* entry = data_->Find(name);
    if (!entry) {
        SetError(error, "bundle " + Quoted(name_) + " holds no asset " + Quoted(name));
        return nullptr;
    }
    return LoadEntry(*entry, error);
}

std::shared_ptr<Asset> AssetBundle::LoadEntry(const BundleEntry& entry, std::string* error) {
    // The entry must belong to this bundle while it is loaded: the index is used unchecked, and
    // Unload empties made_.
    if (std::shared_ptr<Asset> existing = made_[entry.index].lock()) return existing;
    std::shared_ptr<Asset> asset = Decode(entry, error);
    // A failed decode stores null, so the next request tries again; an object whose last holder
    // let go is likewise made anew.
    made_[entry.index] = asset;
    return asset;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view name, std::string_view type, std::string* error) {
    const BundleEntry* entry = data_ ? data_->Find(name) : nullptr;
    // A missing entry or an unloaded bundle falls through to LoadAsset(name), which writes the
    // error for it.
    if (entry && entry->type != type) {
        SetError(error, "bundle " + Quoted(name_) + ": asset " + Quoted(name) + " is a " + entry->type + ", not a " +
                            std::string(type));
        return nullptr;
    }
    return LoadAsset(name, error);
}

std::shared_ptr<Asset> AssetBundle::Decode(const BundleEntry& entry, std::string* error) const {
    // Read's error already names the bundle and the entry, so it is passed on without a prefix.
    std::optional<std::string> bytes = data_->Read(entry, error);
    if (!bytes) return nullptr;
    std::string problem;
    std::shared_ptr<Asset> asset;
    if (entry.type == asset_type::kText || entry.type == asset_type::kBytes) {
        asset = std::make_shared<TextAsset>(entry.name, entry.type, std::move(*bytes));
    } else if (entry.type == asset_type::kTemplate || entry.type == asset_type::kScene) {
        asset = TemplateAsset::Parse(entry.name, entry.type, *bytes, &problem);
    } else if (entry.type == asset_type::kTexture) {
        asset = TextureAsset::Decode(entry.name, *bytes, &problem);
    } else if (entry.type == asset_type::kMaterial) {
        asset = MaterialAsset::Parse(entry.name, *bytes, &problem);
    } else if (entry.type == asset_type::kManifest) {
        if (std::optional<ManifestCatalogue> catalogue = ManifestCatalogue::Parse(*bytes, &problem)) {
            asset = std::make_shared<ManifestAsset>(entry.name, std::move(*catalogue));
        }
    } else {
        // The reader accepts well-formed tags it does not know, so a bundle with a newer type
        // still loads and just that asset fails.
        problem = "asset " + Quoted(entry.name) + " has type " + Quoted(entry.type) + ", which this build cannot read";
    }
    if (!asset) SetError(error, "bundle " + Quoted(name_) + ": " + problem);
    return asset;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloadAllLoadedObjects) {
        // Must come before made_ is cleared, since the bundle reaches its assets through these
        // weak pointers. After Unload(false), a later Unload(true) therefore releases nothing.
        for (const std::weak_ptr<Asset>& made : made_) {
            if (std::shared_ptr<Asset> asset = made.lock()) asset->Release();
        }
    }
    made_.clear();
    // Ends the life of the entries too: BundleEntry pointers and references taken from Data()
    // dangle from here on.
    data_.reset();
}

}  // namespace eng
