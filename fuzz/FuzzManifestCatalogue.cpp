// libFuzzer target: arbitrary text as the manifest catalogue's JSON.
#include "fuzz/AssetFuzzBodies.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::fuzz::RunManifestCatalogue(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
