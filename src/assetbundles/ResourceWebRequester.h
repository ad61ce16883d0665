#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/assetbundles/ResourceAsyncOperation.h"

namespace eng {
class AssetBundle;
class WebRequest;
}  // namespace eng

namespace thimbra {

// One file or web request made for the resource system: a local file (a path or a file:// URL) or an
// http(s):// download, kept as raw bytes or decoded as a bundle. Pooled; created by AssetBundleManager.
class ResourceWebRequester final : public ResourceAsyncOperation {
public:
    static ResourceWebRequester* Get() { return OperationPool<ResourceWebRequester>::Get(); }
    static void Recycle(ResourceWebRequester* requester) { OperationPool<ResourceWebRequester>::Recycle(requester); }

    const int Sequence;
    // The manager's key for the request: a bundle name, a file path or a URL.
    std::string assetbundleName;
    std::string url;
    // True: the result belongs to the caller; false: the manager caches the bundle and disposes of the request.
    bool noCache = false;
    // True: the response is decoded as a bundle.
    bool ab = false;
    // Whole-request limit in seconds; 0 is none.
    int timeout = 0;

    void Init(std::string name, std::string requestUrl, bool requestNoCache, bool decodeAsBundle, int timeLimit);
    // Sends the request; the transfer moves on at the start of every frame. A local file that can be read whole
    // is read at once and handed out from the next frame on, when a transfer would have brought it; any other
    // (a download, a file that cannot be read) goes through the web client, which says what went wrong.
    void Start();

    void Update() override;
    bool IsDone() const override { return isOver; }
    float Progress() const override;
    void Dispose() override;

    // The response body; nullopt without a request.
    std::optional<std::string_view> text() const;
    std::optional<std::string_view> bytes() const;
    bool isAssetbundleVaild() const { return request_ != nullptr || localBytes_ != nullptr; }
    // The decoded bundle of a finished bundle request; null otherwise (also when the file was damaged).
    std::shared_ptr<eng::AssetBundle> assetbundle() const { return bundle_; }
    // Empty without a request or error; else the request's error (an error status gives its status line) or
    // why the response is not a usable bundle.
    std::string error() const;

private:
    friend class OperationPool<ResourceWebRequester>;
    explicit ResourceWebRequester(int sequence) : Sequence(sequence) {}
    bool ReadLocalFile();
    // The response body so far: empty until done, as a transfer's.
    std::string_view Body() const;
    void DecodeBundle();

    bool pooled_ = false;
    bool isOver = false;
    std::shared_ptr<eng::WebRequest> request_;
    // A local file read by Start, and the frame it was read in; shared with the bundle decoded from it.
    std::shared_ptr<const std::string> localBytes_;
    std::int64_t localReadFrame_ = 0;
    std::shared_ptr<eng::AssetBundle> bundle_;
    std::string decodeError_;
};

}  // namespace thimbra
