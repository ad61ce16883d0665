#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace thimbra {

// A growing byte buffer that binary messages are written into (see BinaryWriterExtensions).
class BinaryWriter {
public:
    void WriteBytes(const void* data, std::size_t size) { bytes_.append(static_cast<const char*>(data), size); }
    void WriteBytes(std::string_view bytes) { bytes_.append(bytes); }

    const std::string& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }
    void Clear() { bytes_.clear(); }

private:
    std::string bytes_;
};

}  // namespace thimbra
