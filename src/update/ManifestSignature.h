#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace thimbra {

// The detached Ed25519 signature of the server's manifest bundle. Scripts arrive inside downloaded bundles, so
// the manifest that names those bundles and their content hashes must come from whoever holds the signing key:
// the bundler signs the manifest bytes with the private key, and the updater checks them with the public key
// before it uses the manifest. Keys are PEM texts (PKCS#8 private, SubjectPublicKeyInfo public); the signature
// is the raw 64 bytes, stored beside the manifest as "AssetBundles.sig". Key material is never logged.
class ManifestSignature {
public:
    static constexpr const char* kSignatureFileName = "AssetBundles.sig";
    static constexpr std::size_t kSignatureSize = 64;
    // Settings of the public key (environment, else the build's configuration): the PEM text itself, or the
    // path of a PEM file.
    static constexpr const char* kPublicKeySetting = "THIMBRA_MANIFEST_PUBLIC_KEY";
    static constexpr const char* kPublicKeyFileSetting = "THIMBRA_MANIFEST_PUBLIC_KEY_FILE";

    struct KeyPair {
        std::string privateKeyPem;
        std::string publicKeyPem;
    };

    // A fresh key pair, or nothing when the crypto library cannot make one.
    [[nodiscard]] static std::optional<KeyPair> GenerateKeyPair();
    // The signature of `message`; nothing (with `error` saying why, never quoting the key) for a key that is
    // not an Ed25519 private key.
    [[nodiscard]] static std::optional<std::string> Sign(std::string_view message, std::string_view privateKeyPem,
                                                         std::string& error);
    // True exactly when `signature` is a valid signature of `message` under the public key. A malformed key
    // or signature is simply not valid.
    [[nodiscard]] static bool Verify(std::string_view message, std::string_view signature,
                                     std::string_view publicKeyPem);

    // The public key the environment or the build configures (the text setting first, then the file
    // setting); empty when none is configured or the file cannot be read.
    static std::string PublicKeyFromSettings();
};

}  // namespace thimbra
