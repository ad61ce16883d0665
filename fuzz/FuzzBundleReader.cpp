// libFuzzer target: arbitrary bytes as a bundle file, every entry read.
#include "fuzz/AssetFuzzBodies.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::fuzz::RunBundleReader(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
