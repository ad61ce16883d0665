#pragma once
// What the asset fuzz targets do with one input. The seed-corpus test runs the same functions, so an input that
// once broke a parser stays a regression test in the normal test run.

#include "engine/assets/BundleReader.h"
#include "engine/assets/ManifestCatalogue.h"
#include "engine/assets/TextureAsset.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace eng::fuzz {

// Parses `bytes` as a bundle and reads every entry. True when all of that succeeded. Aborts (a finding) when a
// parsed bundle breaks its own promises: an entry that Find does not return, or data of the wrong size.
inline bool RunBundleReader(std::string_view bytes) {
    std::string error;
    const std::optional<BundleData> bundle = BundleReader::Parse(bytes, &error, "fuzz");
    if (!bundle) return false;
    bool allRead = true;
    for (const BundleEntry& entry : bundle->Entries()) {
        if (bundle->Find(entry.name, entry.type) != &entry) std::abort();
        const std::optional<std::string> data = bundle->Read(entry, &error);
        if (data && data->size() != entry.uncompressedSize) std::abort();
        allRead = allRead && data.has_value();
    }
    return allRead;
}

// Parses `text` as catalogue JSON. True when it parsed. Aborts (a finding) when a parsed catalogue does not
// survive its own serialisation unchanged.
inline bool RunManifestCatalogue(std::string_view text) {
    const std::optional<ManifestCatalogue> catalogue = ManifestCatalogue::Parse(text, nullptr);
    if (!catalogue) return false;
    const std::string json = catalogue->Serialize();
    const std::optional<ManifestCatalogue> again = ManifestCatalogue::Parse(json, nullptr);
    if (!again || again->Serialize() != json) std::abort();
    return true;
}

// Decodes `bytes` as a texture (a PNG file). True when it decoded. Aborts (a finding) when the check before
// decoding disagrees with the decoder about the image's size, or the pixels are not width x height x 4 bytes.
inline bool RunTexture(std::string_view bytes) {
    std::string error;
    int checkedWidth = 0, checkedHeight = 0;
    const bool checked = TextureAsset::Check(bytes, &checkedWidth, &checkedHeight, &error);
    const std::shared_ptr<TextureAsset> texture = TextureAsset::Decode("fuzz.png", bytes, &error);
    if (!texture) return false;
    if (!checked || texture->Width() != checkedWidth || texture->Height() != checkedHeight) std::abort();
    if (texture->Pixels().size() != std::size_t(texture->Width()) * std::size_t(texture->Height()) * 4) std::abort();
    return true;
}

}  // namespace eng::fuzz
