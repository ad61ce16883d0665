// bundler: builds the installed bundle root (and, when asked, a server folder for a newer resource version)
// from a content project and its rules file.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "src/base/GameUtility.h"
#include "src/update/ManifestSignature.h"
#include "tools/bundler/BundleBuilder.h"
#include "tools/bundler/BundleRules.h"
#include "tools/bundler/BundlerSettings.h"
#include "tools/bundler/ContentProject.h"

namespace {

namespace fs = std::filesystem;
using thimbra::bundler::BundlerSettings;

// An empty path means the option was not given. Run fills in rules and settingsFile from the
// project folder and decides by emptiness which of the other steps to take. Command-line values
// land directly in settings, which must go through Complete before it is used.
struct Options {
    fs::path project;
    fs::path rules;
    fs::path settingsFile;
    fs::path output;
    fs::path serverOutput;
    fs::path serverOverlay;
    fs::path signingKey;
    fs::path newKeyPair;
    BundlerSettings settings;
};

// The environment variable naming the private key file, when --signing-key is not given.
constexpr const char* kSigningKeyVariable = "THIMBRA_MANIFEST_SIGNING_KEY_FILE";

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "bundler: %s\n", message.c_str());
    return 1;
}

// Writes "<folder>/manifest_signing.pem" (private, readable by the owner only) and "manifest_public.pem".
int WriteKeyPair(const fs::path& folder) {
    const auto pair = thimbra::ManifestSignature::GenerateKeyPair();
    if (!pair) return Fail("cannot generate an Ed25519 key pair");
    const fs::path privateFile = folder / "manifest_signing.pem";
    const fs::path publicFile = folder / "manifest_public.pem";
    // The private key is written first; if that fails, the public file is not attempted, so no
    // public key is left without its partner.
    if (!thimbra::GameUtility::SafeWriteAllText(privateFile.string(), pair->privateKeyPem) ||
        !thimbra::GameUtility::SafeWriteAllText(publicFile.string(), pair->publicKeyPem)) {
        return Fail("cannot write the key pair into " + folder.string());
    }
    std::error_code ignored;
    fs::permissions(privateFile, fs::perms::owner_read | fs::perms::owner_write, ignored);
    std::printf("bundler: new key pair -> %s, %s\n", privateFile.string().c_str(), publicFile.string().c_str());
    return 0;
}

// Signs the server folder's manifest into "AssetBundles.sig" beside it.
bool SignManifest(const fs::path& serverFolder, const fs::path& keyFile, std::string& error) {
    // Call this only after the server folder is built: the manifest is read back from disk, and
    // the signature covers exactly the bytes found there. A manifest written again later needs a
    // new signature.
    const auto key = thimbra::GameUtility::SafeReadAllText(keyFile.string());
    if (!key) {
        error = "cannot read the signing key file " + keyFile.string();
        return false;
    }
    // Read as raw bytes, not text, because the signature must match the file byte for byte.
    const auto manifest = thimbra::GameUtility::SafeReadAllBytes((serverFolder / "AssetBundles").string());
    if (!manifest) {
        error = "cannot read the manifest " + (serverFolder / "AssetBundles").string();
        return false;
    }
    const auto signature = thimbra::ManifestSignature::Sign(*manifest, *key, error);
    if (!signature) {
        // Sign leaves its reason in error; the key file's name is put in front of it.
        error = keyFile.string() + ": " + error;
        return false;
    }
    const fs::path signatureFile = serverFolder / thimbra::ManifestSignature::kSignatureFileName;
    if (!thimbra::GameUtility::SafeWriteAllBytes(signatureFile.string(), *signature)) {
        error = "cannot write " + signatureFile.string();
        return false;
    }
    return true;
}

// Works in a fixed order: settings, rules, installed root, then the server folder and its
// signature. Each step stops the run on failure, so a problem with the server folder is reported
// after the installed root has already been written.
int Run(Options& options) {
    // Key generation stands alone: it needs no project and ignores the other options.
    if (!options.newKeyPair.empty()) return WriteKeyPair(options.newKeyPair);
    // Checked here and not marked as required in the parser, which would also demand them for
    // --new-key-pair.
    if (options.project.empty() || options.output.empty()) return Fail("--project and --out are required");
    // Both defaults lie in the project folder, so this has to follow the check above: "--project
    // game" gives game/bundle_rules.json and game/build_settings.json.
    if (options.rules.empty()) options.rules = options.project / "bundle_rules.json";
    if (options.settingsFile.empty()) options.settingsFile = options.project / "build_settings.json";
    std::string error;
    // Must come before the first use of the script key or a version below.
    if (!options.settings.Complete(options.settingsFile.string(), error)) return Fail(error);
    if (!BundlerSettings::IsWellFormedScriptKey(options.settings.scriptKey)) {
        // Only a warning: the build goes on with the key as given.
        std::fprintf(stderr, "bundler: warning: the script key is not 9 letters followed by 4 digits\n");
    }
    const auto rules = thimbra::bundler::BundleRules::LoadFile(options.rules.string(), error);
    if (!rules) return Fail(error);

    // The empty overlay path makes Scan read the project tree alone.
    const auto installed =
        thimbra::bundler::ContentProject::Scan(options.project, {}, *rules, options.settings.scriptKey, error);
    // Build is reached only when the scan succeeded, so the optional is never dereferenced empty.
    // Both calls report through the same error string, which is why one Fail serves for either.
    if (!installed || !thimbra::bundler::BundleBuilder::Build(*installed, options.settings, options.settings.resVersion,
                                                              options.output, false, error)) {
        return Fail(error);
    }
    std::printf("bundler: %zu assets -> %s\n", installed->Assets().size(), options.output.string().c_str());
    // Without a server folder the overlay, the server version and the signing key play no part.
    if (options.serverOutput.empty()) return 0;

    // Asked for only now, so that a build of the installed root alone needs no server version.
    if (options.settings.serverResVersion.empty()) {
        return Fail("a server folder needs its resource version (--server-res-version or \"serverResVersion\")");
    }
    // Scans the project again with the overlay on top. The same rules apply to both trees, so a
    // file that exists only in the overlay must also be covered by them, or the scan fails.
    const auto server = thimbra::bundler::ContentProject::Scan(options.project, options.serverOverlay, *rules,
                                                               options.settings.scriptKey, error);
    if (!server || !thimbra::bundler::BundleBuilder::Build(*server, options.settings, options.settings.serverResVersion,
                                                           options.serverOutput, true, error)) {
        return Fail(error);
    }
    if (options.signingKey.empty()) {
        // The option wins over the variable. getenv returns null for an unset variable, which must
        // not be assigned to a path; a variable set to nothing leaves the path empty and leads to
        // the warning below.
        if (const char* file = std::getenv(kSigningKeyVariable)) options.signingKey = file;
    }
    if (options.signingKey.empty()) {
        // A missing key does not fail the run: the folder is complete apart from the signature,
        // and the exit status stays 0.
        std::fprintf(stderr, "bundler: warning: no signing key; the server manifest is unsigned and no game accepts it\n");
    } else if (!SignManifest(options.serverOutput, options.signingKey, error)) {
        return Fail(error);
    }
    std::printf("bundler: %zu assets -> %s (resource version %s)\n", server->Assets().size(),
                options.serverOutput.string().c_str(), options.settings.serverResVersion.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Builds the installed bundle root from a content project (a folder holding Assets/AssetsPackage/...):\n"
        "content bundles named by the naming rule, the manifest bundle \"AssetBundles\", the map bundle with\n"
        "\"AssetsMap.bytes\", the version and channel files, and every Lua script encrypted as\n"
        "\"Lua/<path>.lua.bytes\". With --server-out it also builds a server folder for a newer resource version\n"
        "(the same files plus \"assetbundls_size.bytes\").",
        "bundler"};
    // The parser keeps references to these fields and writes into them while parsing, so options
    // has to outlive the parse.
    Options options;
    // A folder that does not exist is rejected during parsing, before Run starts.
    app.add_option("--project", options.project, "content project folder")->check(CLI::ExistingDirectory);
    app.add_option("--rules", options.rules, "rules file (default: <project>/bundle_rules.json)");
    app.add_option("--settings", options.settingsFile,
                   "build settings file with the defaults (default: <project>/build_settings.json)");
    app.add_option("--out", options.output, "installed root to write (required with --project)");
    app.add_option("--server-out", options.serverOutput, "server folder to write for a newer resource version");
    app.add_option("--server-overlay", options.serverOverlay,
                   "a tree shaped like the project whose files replace or add to the project's in the server build");
    // Bound to the settings field itself, so that Complete can see whether the command line gave a
    // key; the other settings options below work the same way.
    app.add_option("--script-key", options.settings.scriptKey,
                   "key the Lua scripts are encrypted with (else $THIMBRA_SCRIPT_KEY, else the settings file)");
    app.add_option("--app-version", options.settings.appVersion, "application version");
    app.add_option("--res-version", options.settings.resVersion, "resource version of the installed root");
    app.add_option("--server-res-version", options.settings.serverResVersion, "resource version of the server folder");
    app.add_option("--channel", options.settings.channelName, "distribution channel name");
    app.add_option("--signing-key", options.signingKey,
                   "Ed25519 private key (PEM) that signs the server manifest into AssetBundles.sig (else "
                   "$THIMBRA_MANIFEST_SIGNING_KEY_FILE)");
    app.add_option("--new-key-pair", options.newKeyPair,
                   "write a new key pair (manifest_signing.pem, manifest_public.pem) into this folder and exit");
    // On a bad option or --help this macro prints the message and returns from main, so Run sees
    // only a parsed command line.
    CLI11_PARSE(app, argc, argv);
    return Run(options);
}
