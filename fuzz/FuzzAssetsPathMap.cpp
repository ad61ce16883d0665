// libFuzzer target: arbitrary text as the asset-path map ("AssetsMap.bytes").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/AssetsPathMapFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!thimbra::fuzz::RunAssetsPathMap(std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();
    return 0;
}
