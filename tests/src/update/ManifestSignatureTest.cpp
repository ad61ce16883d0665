/*
 * Signs a manifest with freshly generated keys and checks that verification fails once message,
 * signature or key differs. It also covers malformed keys and the lookup of the public key in the
 * environment. GoogleTest builds a new fixture for each test, so no key pair is carried from one
 * to the next.
 */
#include "src/update/ManifestSignature.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TempDir.h"

namespace thimbra {
namespace {

class ManifestSignatureTest : public ::testing::Test {
protected:
    ManifestSignature::KeyPair keys = *ManifestSignature::GenerateKeyPair();
    ManifestSignature::KeyPair otherKeys = *ManifestSignature::GenerateKeyPair();
    // The length is given because the text holds a zero byte: 14 + 1 + 11 = 26. Without it the
    // string would end after 14 characters, and the bytes behind the zero would go untested.
    const std::string manifest = std::string("manifest bytes\0with a zero", 26);
};

TEST_F(ManifestSignatureTest, ASignatureVerifiesOnlyForItsMessageAndKey) {
    std::string error;
    const auto signature = ManifestSignature::Sign(manifest, keys.privateKeyPem, error);
    ASSERT_TRUE(signature) << error;
    EXPECT_EQ(signature->size(), ManifestSignature::kSignatureSize);
    EXPECT_TRUE(ManifestSignature::Verify(manifest, *signature, keys.publicKeyPem));

    std::string changed = manifest;
    // Flipping a single bit is the smallest possible change, and the length stays the same.
    changed[3] ^= 1;
    std::string flipped = *signature;
    flipped[10] ^= 1;
    EXPECT_FALSE(ManifestSignature::Verify(changed, *signature, keys.publicKeyPem));
    EXPECT_FALSE(ManifestSignature::Verify(manifest, flipped, keys.publicKeyPem));
    EXPECT_FALSE(ManifestSignature::Verify(manifest, *signature, otherKeys.publicKeyPem));
    EXPECT_FALSE(ManifestSignature::Verify(manifest, signature->substr(1), keys.publicKeyPem));
    EXPECT_FALSE(ManifestSignature::Verify(manifest, "", keys.publicKeyPem));
}

TEST_F(ManifestSignatureTest, MalformedKeysAreRefusedWithoutQuotingThem) {
    std::string error;
    EXPECT_FALSE(ManifestSignature::Sign(manifest, "not a key", error));
    EXPECT_FALSE(error.empty());
    // A public key is no signing key, and the error does not repeat key material.
    EXPECT_FALSE(ManifestSignature::Sign(manifest, keys.publicKeyPem, error));
    // PEM text starts with a BEGIN line, so finding that word would mean the key had been copied
    // into the message.
    EXPECT_EQ(error.find("BEGIN"), std::string::npos);
    const auto signature = ManifestSignature::Sign(manifest, keys.privateKeyPem, error);
    ASSERT_TRUE(signature);
    for (const std::string& key : {std::string(), std::string("garbage"), keys.privateKeyPem}) {
        EXPECT_FALSE(ManifestSignature::Verify(manifest, *signature, key));
    }
}

TEST_F(ManifestSignatureTest, ThePublicKeyComesFromTheEnvironmentAsTextOrFile) {
    test::TempDir dir;
    const std::string file = dir.Write("public.pem", otherKeys.publicKeyPem);
    setenv(ManifestSignature::kPublicKeyFileSetting, file.c_str(), 1);
    EXPECT_EQ(ManifestSignature::PublicKeyFromSettings(), otherKeys.publicKeyPem);
    // Both settings are now present with different keys, which shows that the text wins over the
    // file.
    setenv(ManifestSignature::kPublicKeySetting, keys.publicKeyPem.c_str(), 1);
    EXPECT_EQ(ManifestSignature::PublicKeyFromSettings(), keys.publicKeyPem);
    // The environment belongs to the whole process, so values left behind would reach later tests.
    unsetenv(ManifestSignature::kPublicKeySetting);
    unsetenv(ManifestSignature::kPublicKeyFileSetting);
}

}  // namespace
}  // namespace thimbra
