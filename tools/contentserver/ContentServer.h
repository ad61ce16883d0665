#pragma once

#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace thimbra::tools {

struct ContentServerSettings {
    // The folder served: a request for /a/b.bytes answers with <root>/a/b.bytes.
    std::filesystem::path root;
    // 0 lets the system choose a free port.
    int port = 0;
    // Where the start-up server answers with the URL list: <path>/AssetBundleServerUrl.txt, for release
    // builds and for the test mode.
    std::string releasePath = "/thimbra/release";
    std::string testPath = "/thimbra/test";
    // The lowest application version that may take resource updates ("NeedVersion" of the list).
    std::string needVersion = "1.0.0";
    // The resource server's base address ("Url" of the list, ending with "/"); empty means this server,
    // so that the game fetches its resources from <root>/AssetBundles/.
    std::string resourceUrl;
    // Files go out at no more than this many bytes a second (0: as fast as the connection takes), in pieces of
    // a tenth of a second, so that a client can be caught in the middle of a download.
    std::size_t bytesPerSecond = 0;
};

// A content server on 127.0.0.1: the files of one folder, and the start-up URL list at the release and test
// paths. Paths that would leave the folder ("..", or a link that points outside it) are refused; folders
// are not listed. Serves on a thread of its own from Start until Stop or destruction.
class ContentServer {
public:
    static constexpr const char* kUrlListFile = "AssetBundleServerUrl.txt";

    explicit ContentServer(ContentServerSettings settings);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds and starts serving; false with the reason when the folder is missing or the port is taken.
    bool Start(std::string& error);
    void Stop();

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/".
    std::string Url() const;
    // The URL list's JSON text: {"NeedVersion": ..., "Url": ...}.
    std::string UrlList() const;

    // The file a request path names inside the root folder, or nothing when the path leaves the folder.
    // The path is already URL-decoded and starts with "/".
    static std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                              std::string_view requestPath);

private:
    void Answer(const httplib::Request& request, httplib::Response& response) const;
    void AnswerFile(const std::filesystem::path& file, httplib::Response& response) const;
    bool IsUrlListPath(std::string_view path) const;

    ContentServerSettings settings_;
    std::filesystem::path canonicalRoot_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace thimbra::tools
