/*
 * Signs and verifies byte strings with Ed25519 through OpenSSL's EVP interface, and finds the
 * configured public key. Sign and Verify both turn their PEM text into a key with ReadKey and then
 * make one single-shot EVP call over the whole message; GenerateKeyPair goes the other way,
 * through WritePem. No state is kept between calls: each OpenSSL object sits in a local owning
 * pointer, so every return path frees it.
 */
#include "src/update/ManifestSignature.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdlib>
#include <memory>

#include "engine/core/EnvironmentSetting.h"
#include "src/base/GameUtility.h"

namespace thimbra {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using BioPtr = std::unique_ptr<BIO, BioDeleter>;
using ContextPtr = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

enum class KeyKind { Private, Public };

// The BIO reads straight from `pem` without copying it, so the text only has to live as long as
// this call. The length is passed explicitly because a string_view need not end in a zero byte.
KeyPtr ReadKey(std::string_view pem, KeyKind kind) {
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    KeyPtr key(kind == KeyKind::Private ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                                        : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // A key of another algorithm must not pass for an Ed25519 one.
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) key.reset();
    // A failed parse leaves entries in the thread's OpenSSL error queue, where a later, unrelated
    // call that inspects the queue would find them.
    ERR_clear_error();
    return key;
}

// The null cipher and password arguments write the private key as plain PEM, which ReadKey can
// load again without a password. An empty result means failure.
std::string WritePem(EVP_PKEY* key, KeyKind kind) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio) return {};
    const int written = kind == KeyKind::Private
                            ? PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                            : PEM_write_bio_PUBKEY(bio.get(), key);
    if (written != 1) return {};
    char* data = nullptr;
    // `data` points into the BIO's own buffer, so the text is copied out before `bio` is freed on
    // return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

std::optional<ManifestSignature::KeyPair> ManifestSignature::GenerateKeyPair() {
    KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key) return std::nullopt;
    KeyPair pair{WritePem(key.get(), KeyKind::Private), WritePem(key.get(), KeyKind::Public)};
    if (pair.privateKeyPem.empty() || pair.publicKeyPem.empty()) return std::nullopt;
    return pair;
}

std::optional<std::string> ManifestSignature::Sign(std::string_view message, std::string_view privateKeyPem,
                                                   std::string& error) {
    const KeyPtr key = ReadKey(privateKeyPem, KeyKind::Private);
    if (!key) {
        error = "the signing key is not an Ed25519 private key in PEM form";
        return std::nullopt;
    }
    ContextPtr context(EVP_MD_CTX_new());
    std::string signature(kSignatureSize, '\0');
    std::size_t size = signature.size();
    // The digest argument stays null because Ed25519 does its own hashing, and OpenSSL offers it
    // only as a one-shot call, not as update and final steps. `size` goes in as the buffer's
    // capacity and comes out as the length written.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1) {
        ERR_clear_error();
        error = "signing failed";
        return std::nullopt;
    }
    signature.resize(size);
    return signature;
}

bool ManifestSignature::Verify(std::string_view message, std::string_view signature, std::string_view publicKeyPem) {
    if (signature.size() != kSignatureSize) return false;
    const KeyPtr key = ReadKey(publicKeyPem, KeyKind::Public);
    if (!key) return false;
    ContextPtr context(EVP_MD_CTX_new());
    // Both calls are compared with 1 because OpenSSL may also report an error as a negative
    // number, which a plain truth test would take for success.
    const bool valid =
        context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    ERR_clear_error();
    return valid;
}

std::string ManifestSignature::PublicKeyFromSettings() {
    if (std::string pem = eng::EnvironmentSetting(kPublicKeySetting); !pem.empty()) return pem;
    // The build's path is the fallback for the file setting only. When this function returns an
    // empty text, ReadKey gets no key from it and Verify answers false.
    const std::string file =
        eng::EnvironmentSetting(kPublicKeyFileSetting, THIMBRA_MANIFEST_PUBLIC_KEY_FILE_BUILD_SETTING);
    if (file.empty()) return {};
    return GameUtility::SafeReadAllText(file).value_or(std::string());
}

}  // namespace thimbra
