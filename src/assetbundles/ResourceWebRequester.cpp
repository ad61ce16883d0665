#include "src/assetbundles/ResourceWebRequester.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIo.h"
#include "engine/web/WebSystem.h"
#include "src/base/Logger.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

const eng::bind::PatchSlot kPatchInit("ResourceWebRequester", "Init");
const eng::bind::PatchSlot kPatchStart("ResourceWebRequester", "Start");
const eng::bind::PatchSlot kPatchUpdate("ResourceWebRequester", "Update");
const eng::bind::PatchSlot kPatchProgress("ResourceWebRequester", "Progress");
const eng::bind::PatchSlot kPatchError("ResourceWebRequester", "error");
const eng::bind::PatchSlot kPatchDispose("ResourceWebRequester", "Dispose");

eng::WebClient* EngineWebClient() {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return nullptr;
    return &eng::WebSystem::Of(*engine).Client();
}

std::int64_t CurrentFrame() {
    eng::Engine* engine = eng::Engine::Current();
    return engine ? engine->GetClock().FrameCount() : 0;
}

bool IsUnreservedOrSlash(unsigned char c) {
    return std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
}

// The absolute path without "." and ".." steps or doubled slashes; most paths are so already and stay as they are.
std::filesystem::path Normalised(std::string_view path) {
    const std::filesystem::path absolute = path.starts_with('/') ? std::filesystem::path(path)
                                                                 : std::filesystem::absolute(path);
    const std::string& text = absolute.native();
    if (text.find("/.") == std::string::npos && text.find("//") == std::string::npos) return absolute;
    return absolute.lexically_normal();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path a file:// URL's percent-encoded path names; nullopt for a malformed escape or an encoded NUL.
std::optional<std::string> PercentDecoded(std::string_view path) {
    std::string decoded;
    decoded.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded += path[i];
            continue;
        }
        const int high = i + 2 < path.size() ? HexDigit(path[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(path[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0)) return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

// The file a request reads itself: a plain path, or the absolute path a file:// URL names (without a host, a
// query or a fragment); nullopt for every other address, which the web client takes.
std::optional<std::filesystem::path> LocalFileOf(const std::string& url) {
    constexpr std::string_view kFileScheme = "file://";
    if (url.empty()) return std::nullopt;
    if (url.find("://") == std::string::npos) return Normalised(url);
    if (!url.starts_with(kFileScheme)) return std::nullopt;
    const std::string_view path = std::string_view(url).substr(kFileScheme.size());
    if (!path.starts_with('/') || path.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    if (std::ranges::all_of(path, IsUnreservedOrSlash)) return Normalised(path);
    const std::optional<std::string> decoded = PercentDecoded(path);
    if (!decoded) return std::nullopt;
    return Normalised(*decoded);
}

// Installed files are addressed by plain paths; the web client reads local files through file:// URLs, in which
// every byte but the unreserved ones and "/" is percent-encoded (a "#" or "?" in a folder name is not a URL part).
std::string ToRequestUrl(const std::string& url) {
    if (url.empty() || url.find("://") != std::string::npos) return url;
    static const char* kHex = "0123456789ABCDEF";
    std::string encoded = "file://";
    for (unsigned char c : std::filesystem::absolute(url).lexically_normal().string()) {
        if (IsUnreservedOrSlash(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

}  // namespace

void ResourceWebRequester::Init(std::string name, std::string requestUrl, bool requestNoCache, bool decodeAsBundle,
                                int timeLimit) {
    if (kPatchInit.Run(this, name, requestUrl, requestNoCache, decodeAsBundle, timeLimit)) return;
    assetbundleName = std::move(name);
    url = std::move(requestUrl);
    noCache = requestNoCache;
    ab = decodeAsBundle;
    timeout = timeLimit;
    request_.reset();
    localBytes_.reset();
    bundle_.reset();
    decodeError_.clear();
    isOver = false;
}

void ResourceWebRequester::Start() {
    if (kPatchStart.Run(this)) return;
    eng::WebClient* client = EngineWebClient();
    if (!client) {
        Logger::LogError("New www failed!!!");
        isOver = true;
        return;
    }
    if (ReadLocalFile()) return;
    eng::WebRequestOptions options;
    options.url = ToRequestUrl(url);
    options.timeoutSeconds = timeout;
    request_ = client->Send(std::move(options));
}

bool ResourceWebRequester::ReadLocalFile() {
    const std::optional<std::filesystem::path> path = LocalFileOf(url);
    if (!path) return false;
    // Within the web client's body limit, so that only the web client ever refuses a file for its size.
    std::optional<std::string> bytes =
        eng::ReadRegularFile(*path, eng::WebRequestOptions::kDefaultMaxBodyBytes, nullptr);
    if (!bytes) return false;
    localBytes_ = std::make_shared<const std::string>(std::move(*bytes));
    localReadFrame_ = CurrentFrame();
    return true;
}

void ResourceWebRequester::Update() {
    if (kPatchUpdate.Run(this)) return;
    if (isOver) return;
    if (localBytes_) {
        if (CurrentFrame() <= localReadFrame_) return;
    } else {
        // A request fails only by finishing, so "finished or reports an error" is "done".
        if (!request_ || !request_->IsDone()) return;
    }
    isOver = true;
    if (ab && (localBytes_ || request_->Succeeded())) DecodeBundle();
    const std::string problem = error();
    if (!problem.empty()) Logger::LogError("{0}:{1}", url, problem);
}

std::string_view ResourceWebRequester::Body() const {
    if (localBytes_) return isOver ? std::string_view(*localBytes_) : std::string_view();
    return request_->Bytes();
}

void ResourceWebRequester::DecodeBundle() {
    bundle_ = localBytes_ ? eng::AssetBundle::LoadFromSharedBytes(localBytes_, assetbundleName, &decodeError_)
                          : eng::AssetBundle::LoadFromMemory(Body(), assetbundleName, &decodeError_);
    if (!bundle_ && decodeError_.empty()) decodeError_ = "bundle " + assetbundleName + " cannot be read";
}

float ResourceWebRequester::Progress() const {
    if (auto patched = kPatchProgress.Run<float>(this)) return *patched;
    if (isOver) return 1;
    return request_ ? request_->DownloadProgress() : 0;
}

std::optional<std::string_view> ResourceWebRequester::text() const {
    if (request_) return request_->Text();
    if (!localBytes_) return std::nullopt;
    std::string_view text = Body();
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
}

std::optional<std::string_view> ResourceWebRequester::bytes() const {
    if (!request_ && !localBytes_) return std::nullopt;
    return Body();
}

std::string ResourceWebRequester::error() const {
    if (auto patched = kPatchError.Run<std::string>(this)) return *patched;
    if (!request_ && !localBytes_) return {};
    if (request_ && !request_->Error().empty()) return request_->Error();
    return decodeError_;
}

void ResourceWebRequester::Dispose() {
    if (kPatchDispose.Run(this)) return;
    if (request_) request_->Abort();
    request_.reset();
    localBytes_.reset();
    bundle_.reset();
    decodeError_.clear();
    Recycle(this);
}

}  // namespace thimbra
