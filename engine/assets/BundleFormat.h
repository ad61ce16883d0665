#pragma once
// The bundle file layout shared by BundleWriter and BundleReader; README.md in this folder describes it for tool
// writers.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng::bundle_format {

inline constexpr std::string_view kMagic = "THBN";
inline constexpr std::uint16_t kVersion = 1;
// No flag is defined yet; a reader refuses bits it does not know rather than misread a newer file.
inline constexpr std::uint16_t kKnownFlags = 0;

// magic(4) version(2) flags(2) entry count(4) TOC size(4)
inline constexpr std::size_t kHeaderSize = 16;
// name length(2) name(>=1) type length(1) type(>=1) offset(8) compressed size(4) uncompressed size(4)
inline constexpr std::size_t kMinTocEntrySize = 2 + 1 + 1 + 1 + 8 + 4 + 4;
inline constexpr std::size_t kMaxNameLength = 0xFFFF;
inline constexpr std::size_t kMaxTypeLength = 0xFF;

// Caps what one damaged or hostile size field can make a reader allocate.
inline constexpr std::uint32_t kMaxEntryUncompressedSize = 512u * 1024u * 1024u;
// An LZ4 block never expands its input more than 255 times, so a larger claimed size is damage.
inline constexpr std::uint32_t kMaxLz4Ratio = 255;

}  // namespace eng::bundle_format

namespace eng::asset_type {

inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kBytes = "bytes";
inline constexpr std::string_view kTemplate = "template";
inline constexpr std::string_view kTexture = "texture";
inline constexpr std::string_view kMaterial = "material";
inline constexpr std::string_view kScene = "scene";
inline constexpr std::string_view kManifest = "manifest";

}  // namespace eng::asset_type
