#pragma once
// The update's small texts from the content server: the URL list, version texts and the manifest signature.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "src/base/BuildUtils.h"
#include "src/base/Logger.h"
#include "src/update/ManifestSignature.h"
#include "src/update/UrlList.h"
#include "src/update/VersionFiles.h"

namespace thimbra::fuzz {

// The text as "AssetBundleServerUrl.txt". True when it is a usable list. Aborts (a finding) when a refusal says
// nothing, or an accepted list names no web address ending in "/".
inline bool RunUrlList(std::string_view text) {
    std::string error;
    const std::optional<UrlList> list = UrlList::Parse(text, &error);
    if (!list) {
        eng::fuzz::Require(!error.empty());
        return false;
    }
    const std::string& url = list->Url;
    eng::fuzz::Require(url.ends_with('/') && (url.starts_with("http://") || url.starts_with("https://")));
    return true;
}

// Three version texts, the last as a downloaded "res_version.bytes" (parts between "--" lines). True when all
// three are versions the comparison reads without an error. Aborts (a finding) when cleaning a downloaded version
// leaves white space around it or changes a clean one, or when the comparison is not a strict order on the
// three: a version newer than itself, two versions each newer than the other, or newer steps that do not chain.
inline bool RunVersions(std::string_view input) {
    Logger::ResetState();
    const std::vector<std::string_view> parts = eng::fuzz::SplitParts(input, 3);
    const std::string server = VersionFiles::CleanServerResVersion(parts[2]);
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    eng::fuzz::Require(server.empty() || (kWhiteSpace.find(server.front()) == std::string_view::npos &&
                                          kWhiteSpace.find(server.back()) == std::string_view::npos));
    eng::fuzz::Require(VersionFiles::CleanServerResVersion(server) == server);

    const std::string_view versions[] = {parts[0], parts[1], server};
    bool newer[3][3];
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) newer[from][to] = BuildUtils::CheckIsNewVersion(versions[from], versions[to]);
    }
    for (int a = 0; a < 3; ++a) {
        eng::fuzz::Require(!newer[a][a]);
        for (int b = 0; b < 3; ++b) {
            eng::fuzz::Require(!(newer[a][b] && newer[b][a]));
            for (int c = 0; c < 3; ++c) eng::fuzz::Require(!(newer[a][b] && newer[b][c]) || newer[a][c]);
        }
    }
    const bool threeParts = std::all_of(std::begin(versions), std::end(versions), [](std::string_view version) {
        return std::count(version.begin(), version.end(), '.') >= 2;
    });
    return threeParts && Logger::ErrorList().empty();
}

// A public key in PEM form, a signature and a message (parts between "--" lines). True when the signature is
// valid. Aborts (a finding) when a valid signature also passes for the message with one bit changed.
inline bool RunManifestSignature(std::string_view input) {
    const std::vector<std::string_view> parts = eng::fuzz::SplitParts(input, 3);
    const std::string_view publicKey = parts[0], signature = parts[1], message = parts[2];
    if (!ManifestSignature::Verify(message, signature, publicKey)) return false;
    if (!message.empty()) {
        std::string changed(message);
        changed[changed.size() / 2] ^= 1;
        eng::fuzz::Require(!ManifestSignature::Verify(changed, signature, publicKey));
    }
    return true;
}

}  // namespace thimbra::fuzz
