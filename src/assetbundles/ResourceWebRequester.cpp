#include "src/assetbundles/ResourceWebRequester.h"

#include <cctype>
#include <filesystem>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Engine.h"
#include "engine/web/WebSystem.h"
#include "src/base/Logger.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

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

// Installed files are addressed by plain paths; the web client reads local files through file:// URLs, in which
// every byte but the unreserved ones and "/" is percent-encoded (a "#" or "?" in a folder name is not a URL part).
std::string ToRequestUrl(const std::string& url) {
    if (url.empty() || url.find("://") != std::string::npos) return url;
    static const char* kHex = "0123456789ABCDEF";
    std::string encoded = "file://";
    for (unsigned char c : std::filesystem::absolute(url).lexically_normal().string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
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
    eng::WebRequestOptions options;
    options.url = ToRequestUrl(url);
    options.timeoutSeconds = timeout;
    request_ = client->Send(std::move(options));
}

void ResourceWebRequester::Update() {
    if (kPatchUpdate.Run(this)) return;
    if (isOver || !request_) return;
    // A request fails only by finishing, so "finished or reports an error" is "done".
    if (!request_->IsDone()) return;
    isOver = true;
    if (ab && request_->Succeeded()) DecodeBundle();
    const std::string problem = error();
    if (!problem.empty()) Logger::LogError("{0}:{1}", url, problem);
}

void ResourceWebRequester::DecodeBundle() {
    bundle_ = eng::AssetBundle::LoadFromMemory(request_->Bytes(), assetbundleName, &decodeError_);
    if (!bundle_ && decodeError_.empty()) decodeError_ = "bundle " + assetbundleName + " cannot be read";
}

float ResourceWebRequester::Progress() const {
    if (auto patched = kPatchProgress.Run<float>(this)) return *patched;
    if (isOver) return 1;
    return request_ ? request_->DownloadProgress() : 0;
}

std::optional<std::string_view> ResourceWebRequester::text() const {
    if (!request_) return std::nullopt;
    return request_->Text();
}

std::optional<std::string_view> ResourceWebRequester::bytes() const {
    if (!request_) return std::nullopt;
    return std::string_view(request_->Bytes());
}

std::string ResourceWebRequester::error() const {
    if (auto patched = kPatchError.Run<std::string>(this)) return *patched;
    if (!request_) return {};
    if (!request_->Error().empty()) return request_->Error();
    return decodeError_;
}

void ResourceWebRequester::Dispose() {
    if (kPatchDispose.Run(this)) return;
    if (request_) request_->Abort();
    request_.reset();
    bundle_.reset();
    decodeError_.clear();
    Recycle(this);
}

}  // namespace thimbra
