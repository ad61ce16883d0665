/*
 * Serves the files of one folder over HTTP and answers two fixed paths with a small JSON list. The
 * constructor registers one handler for GET requests; Start fixes the real root, binds the port
 * and runs the accept loop on thread_, and Stop ends the loop and joins. For each request Answer
 * tries the list paths, then ResolveInside turns the path into a real file and AnswerFile streams
 * it. Handlers run on the library's threads and only read the settings, root and port, which are
 * set before the loop begins.
 */
#include "tools/contentserver/ContentServer.h"

#include <nlohmann/json.hpp>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace thimbra::tools {

namespace {

// The loopback address: only programs on the same machine can connect.
constexpr const char* kHost = "127.0.0.1";
// Upper limit for one read, and so for the buffer that each response holds at a time.
constexpr std::size_t kChunkBytes = 64 * 1024;
// A throttled answer goes out in this many pieces a second.
constexpr std::size_t kThrottledPiecesPerSecond = 10;

// "/thimbra/release/" and "thimbra/release" both mean "/thimbra/release".
std::string NormalisedFolderPath(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    return path;
}

std::string ContentType(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".txt") return "text/plain; charset=utf-8";
    if (extension == ".json") return "application/json";
    return "application/octet-stream";
}

// Compares whole path components, not characters, so /srv/content2 does not count as inside
// /srv/content. The root itself counts as inside. The test is purely textual, so both paths must
// already have their links resolved.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto rootPart = root.begin();
    auto pathPart = path.begin();
    for (; rootPart != root.end(); ++rootPart, ++pathPart) {
        if (pathPart == path.end() || *pathPart != *rootPart) return false;
    }
    return true;
}

}  // namespace

ContentServer::ContentServer(ContentServerSettings settings) : settings_(std::move(settings)) {
    // IsUrlListPath appends "/" and the file name to these paths, which works only without a
    // trailing slash.
    settings_.releasePath = NormalisedFolderPath(settings_.releasePath);
    settings_.testPath = NormalisedFolderPath(settings_.testPath);
    // The library's default shares the port (SO_REUSEPORT), so a second server would bind beside this one and
    // take some of its requests; address reuse alone still allows a quick restart.
    server_.set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // Headers and body leave in separate writes; with Nagle's algorithm the body would wait for the client's
    // delayed acknowledgement of the headers, tens of milliseconds per response. Accepted sockets inherit it.
    server_.set_tcp_nodelay(true);
    // The handler keeps this pointer for the life of the server, one reason why the class cannot
    // be copied.
    server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    });
}

// The thread has to be joined before the members go: destroying a joinable std::thread ends the
// program.
ContentServer::~ContentServer() { Stop(); }

bool ContentServer::Start(std::string& error) {
    std::error_code failure;
    // Resolves links in the root itself; otherwise the resolved file paths would not begin with it
    // and every request would be refused.
    canonicalRoot_ = std::filesystem::canonical(settings_.root, failure);
    if (failure || !std::filesystem::is_directory(canonicalRoot_)) {
        error = "content folder " + settings_.root.string() + " is not a readable folder";
        return false;
    }
    // Binding happens here and not on the thread, so that a taken port is reported to the caller
    // and Url is right as soon as Start returns.
    if (settings_.port == 0) {
        port_ = server_.bind_to_any_port(kHost);
    } else if (server_.bind_to_port(kHost, settings_.port)) {
        port_ = settings_.port;
    }
    // Choosing a free port gives a negative number on failure, and a failed fixed bind leaves
    // port_ at its initial 0; one test catches both.
    if (port_ <= 0) {
        port_ = 0;
        error = "cannot listen on " + std::string(kHost) + ":" + std::to_string(settings_.port);
        return false;
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop that came before the accept loop runs would be lost: wait until it does.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void ContentServer::Stop() {
    // Makes the call harmless before Start and when repeated, as happens when the destructor
    // follows an explicit Stop.
    if (!thread_.joinable()) return;
    // Must precede the join, which would otherwise wait for a loop that nobody ends.
    server_.stop();
    thread_.join();
}

std::string ContentServer::Url() const { return "http://" + std::string(kHost) + ":" + std::to_string(port_) + "/"; }

std::string ContentServer::UrlList() const {
    // Each inner pair begins with a string, so the library builds a JSON object and not an array.
    // With no resource address set, the list carries this server's own, which is known only after
    // Start.
    const nlohmann::json list = {{"NeedVersion", settings_.needVersion},
                                 {"Url", settings_.resourceUrl.empty() ? Url() : settings_.resourceUrl}};
    return list.dump();
}

bool ContentServer::IsUrlListPath(std::string_view path) const {
    const std::string suffix = std::string("/") + kUrlListFile;
    // An exact match, tested before any file lookup, so a real file at either path is never
    // served.
    return path == settings_.releasePath + suffix || path == settings_.testPath + suffix;
}

std::optional<std::filesystem::path> ContentServer::ResolveInside(const std::filesystem::path& root,
                                                                  std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    std::filesystem::path relative;
    std::size_t start = 1;
    // Takes the path apart at each "/". For "/a//b/" the parts are "a", "", "b" and "", which
    // gives a/b. The last part has no "/" after it, so the search result is capped at the path's
    // length.
    while (start <= requestPath.size()) {
        const std::size_t end = std::min(requestPath.find('/', start), requestPath.size());
        const std::string_view part = requestPath.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        // ".." is refused even where it would stay inside, as in "/a/../b". A backslash separates
        // folders on some systems, and a zero byte would cut the name short in system calls.
        if (part == ".." || part.find('\\') != std::string_view::npos || part.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        relative /= std::string(part);
    }
    // A link inside the folder may still point outside it: compare the real location.
    std::error_code failure;
    // The weak form accepts a path whose end does not exist, so a missing file comes back as a
    // path and gets a 404, not a 403.
    const std::filesystem::path real = std::filesystem::weakly_canonical(root / relative, failure);
    if (failure || !IsWithin(real, root)) return std::nullopt;
    return real;
}

void ContentServer::Answer(const httplib::Request& request, httplib::Response& response) const {
    if (IsUrlListPath(request.path)) {
        response.set_content(UrlList(), "text/plain; charset=utf-8");
        return;
    }
    const std::optional<std::filesystem::path> file = ResolveInside(canonicalRoot_, request.path);
    if (!file) {
        response.status = 403;
        response.set_content("path leaves the content folder", "text/plain");
        return;
    }
    std::error_code failure;
    // Folders, the root included, end here as well. The error_code form turns a failed lookup into
    // "not found" instead of an exception.
    if (!std::filesystem::is_regular_file(*file, failure)) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    AnswerFile(*file, response);
}

void ContentServer::AnswerFile(const std::filesystem::path& file, httplib::Response& response) const {
    // Shared, because the provider below runs after this method has returned, and because it must
    // be copyable, which a stream is not.
    auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(file, failure);
    if (!*stream || failure) {
        response.status = 500;
        response.set_content("cannot read the file", "text/plain");
        return;
    }
    const std::size_t rate = settings_.bytesPerSecond;
    // A tenth of a second's worth, kept between 1 and 65,536 bytes. A rate of 50,000 gives 5,000;
    // 1,000,000 would give 100,000 and is capped; 5 would give 0 and is raised to 1, so that the
    // buffer is never empty.
    const std::size_t piece =
        rate == 0 ? kChunkBytes : std::clamp<std::size_t>(rate / kThrottledPiecesPerSecond, 1, kChunkBytes);
    // Streamed in chunks, so that a large bundle is never held in memory whole.
    response.set_content_provider(
        static_cast<std::size_t>(size), ContentType(file),
        [stream, rate, piece](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            std::vector<char> buffer(std::min(length, piece));
            // The library calls again with a new offset until the whole length is sent, and a
            // range request may begin in the middle, so the position is set each time.
            stream->seekg(static_cast<std::streamoff>(offset));
            stream->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::streamsize got = stream->gcount();
            // Nothing could be read although bytes are still due, for example because the file has
            // shrunk; false breaks off the response.
            if (got <= 0) return false;
            if (rate > 0) {
                // Waits as long as these bytes may take: 5,000 bytes at 50,000 a second make
                // 100,000 microseconds. The wait uses the bytes really read and applies to each
                // response separately, so two downloads together may go twice as fast.
                std::this_thread::sleep_for(std::chrono::microseconds(static_cast<std::int64_t>(got) * 1'000'000 /
                                                                      static_cast<std::int64_t>(rate)));
            }
            return sink.write(buffer.data(), static_cast<std::size_t>(got));
        });
}

}  // namespace thimbra::tools
