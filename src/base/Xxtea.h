#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace thimbra {

// The XXTEA block cipher (corrected block TEA) as the script bundle uses it: 32-bit little-endian words, a
// 128-bit key made of the key text's UTF-8 bytes zero-padded or cut to 16 bytes, and a trailing word that
// records the plaintext length so that decryption can drop the zero padding and detect damaged data.
class Xxtea {
public:
    // Empty input gives empty output.
    static std::string Encrypt(std::string_view plaintext, std::string_view key);
    // Nullopt when the data cannot be what Encrypt made with this key (its size is not a whole number of
    // words, or the recorded length does not fit the payload). Empty input gives empty output.
    [[nodiscard]] static std::optional<std::string> Decrypt(std::string_view ciphertext, std::string_view key);
};

}  // namespace thimbra
