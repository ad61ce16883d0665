#pragma once

#include <string>
#include <string_view>

struct evp_mac_ctx_st;

namespace thimbra {

// HMAC-SHA256 keyed once; Sign can be called any number of times. Not thread-safe.
class HmacSha256 {
public:
    explicit HmacSha256(std::string_view key);
    ~HmacSha256();
    HmacSha256(const HmacSha256&) = delete;
    HmacSha256& operator=(const HmacSha256&) = delete;

    // The digest of the message as 64 lower-case hexadecimal digits, two per byte in byte order; empty if
    // the crypto library failed.
    std::string SignHex(std::string_view message) const;

private:
    evp_mac_ctx_st* keyed_ = nullptr;
};

}  // namespace thimbra
