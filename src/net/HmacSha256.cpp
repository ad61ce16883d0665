/*
 * Does the keying work once, in the constructor, and lets SignHex hash each message on a duplicate
 * of that context. A failure while keying leaves keyed_ null, which SignHex turns into an empty
 * result.
 */
#include "src/net/HmacSha256.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <array>
#include <memory>

namespace thimbra {

namespace {

struct MacContextDeleter {
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};
using MacContext = std::unique_ptr<EVP_MAC_CTX, MacContextDeleter>;

// High half first: the byte 0xA7 gives 'a' from 0xA7 >> 4 = 10, then '7' from 0xA7 & 0x0F = 7.
std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace

HmacSha256::HmacSha256(std::string_view key) {
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (!mac) return;
    MacContext context(EVP_MAC_CTX_new(mac));
    // The context holds its own reference to the algorithm, so this one can go whether or not
    // creation succeeded.
    EVP_MAC_free(mac);
    if (!context) return;
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    // An empty key is still a key; OpenSSL wants a valid pointer for it.
    static constexpr unsigned char kNoKey = 0;
    const auto* keyBytes = key.empty() ? &kNoKey : reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_MAC_init(context.get(), keyBytes, key.size(), params) != 1) return;
    // Ownership passes to keyed_ only after a successful init; on a failed init the unique_ptr
    // frees the context.
    keyed_ = context.release();
}

// Freeing a null context does nothing, so a failed construction needs no check.
HmacSha256::~HmacSha256() { EVP_MAC_CTX_free(keyed_); }

std::string HmacSha256::SignHex(std::string_view message) const {
    if (!keyed_) return {};
    // Each message starts from a copy of the keyed state, so the key is processed only once.
    MacContext context(EVP_MAC_CTX_dup(keyed_));
    if (!context) return {};
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    std::size_t length = 0;
    if (EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
        EVP_MAC_final(context.get(), digest.data(), &length, digest.size()) != 1) {
        return {};
    }
    return Hex(digest.data(), length);
}

}  // namespace thimbra
