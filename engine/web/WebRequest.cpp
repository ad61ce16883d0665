#include "engine/web/WebRequest.h"

#include "engine/web/WebClient.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <new>
#include <utility>

namespace eng {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsTokenChar(char c) { return c > ' ' && c < 127 && c != ':'; }

bool BreaksHeaderLine(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// Outside input must not be able to add request lines or cut the URL short behind curl's back.
std::optional<std::string> FindUnsafeInput(const WebRequestOptions& options) {
    if (options.url.find('\0') != std::string::npos) return "Malformed URL: it contains a NUL character";
    for (std::size_t i = 0; i < options.headers.size(); ++i) {
        const WebHeader& header = options.headers[i];
        if (header.name.empty() || !std::ranges::all_of(header.name, IsTokenChar))
            return "Invalid request header " + std::to_string(i + 1) +
                   ": its name is empty or holds ':', a space or a control character";
        if (std::ranges::any_of(header.value, BreaksHeaderLine))
            return "Invalid request header " + header.name + ": its value holds a line break or a NUL";
    }
    return std::nullopt;
}

long TimeoutMilliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), static_cast<double>(LONG_MAX)));
}

}  // namespace

WebRequest::WebRequest(WebRequestOptions options) : options_(std::move(options)) {}

WebRequest::~WebRequest() { ReleaseTransfer(); }

std::string_view WebRequest::Text() const {
    std::string_view text = Bytes();
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
}

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const {
    if (!IsDone()) return std::nullopt;
    const auto found =
        std::ranges::find_if(headers_, [name](const WebHeader& header) { return EqualsIgnoringCase(header.name, name); });
    if (found == headers_.end()) return std::nullopt;
    return found->value;
}

float WebRequest::DownloadProgress() const {
    if (IsDone()) return 1.0f;
    const std::uint64_t downloaded = DownloadedBytes();
    const std::int64_t expected = expectedBytes_.load(std::memory_order_relaxed);
    if (expected <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(downloaded) / static_cast<double>(expected)));
}

void WebRequest::Abort() {
    if (IsDone()) return;
    WebRequest* self = this;
    if (client_) client_->Cancel({&self, 1});
    Finish(WebRequestStatus::Aborted, kAbortedError);
}

bool WebRequest::Prepare(bool clientReady) {
    const auto fail = [this](std::string error) {
        Finish(WebRequestStatus::TransferError, std::move(error));
        return false;
    };
    if (auto problem = FindUnsafeInput(options_)) return fail(std::move(*problem));
    if (!clientReady) return fail("The web client could not be initialised");
    if (!options_.saveToFile.empty() && !file_.Open(options_.saveToFile)) return fail(file_.Error());
    easy_ = curl_easy_init();
    if (!easy_) return fail("Out of memory for a web request");
    if (!Configure() || !BuildHeaderList()) return fail("Cannot set up the web request for " + options_.url);
    return true;
}

bool WebRequest::Configure() {
    bool ok = true;
    const auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(easy_, option, value) == CURLE_OK; };
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorBuffer_);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_URL, options_.url.c_str());
    // Anything else a URL might name (ftp, smb, gopher, ...) is not ours to reach, and a server's redirect
    // must never turn a download into a read of a local file.
    set(CURLOPT_PROTOCOLS_STR, "http,https,file");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(options_.timeoutSeconds));
    set(CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    // curl retries only a request that went out on a reused connection.
    if (options_.sendOnce || options_.method == WebMethod::Post) set(CURLOPT_FRESH_CONNECT, 1L);
    if (options_.method == WebMethod::Post) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options_.body.size()));
        set(CURLOPT_POSTFIELDS, options_.body.data());
    }
    return ok;
}

bool WebRequest::BuildHeaderList() {
    // curl would otherwise wait for a "100 Continue" before sending larger bodies, a round trip for nothing.
    std::vector<std::string> lines{"Expect:"};
    for (const WebHeader& header : options_.headers)
        // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
        lines.push_back(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
    for (const std::string& line : lines) {
        curl_slist* extended = curl_slist_append(headerList_, line.c_str());
        if (!extended) return false;
        headerList_ = extended;
    }
    return curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_) == CURLE_OK;
}

void WebRequest::Complete(CURLcode result) {
    if (result == CURLE_OPERATION_TIMEDOUT) return Finish(WebRequestStatus::TimedOut, CurlMessage(result));
    if (result != CURLE_OK)
        return Finish(WebRequestStatus::TransferError, rejection_.empty() ? CurlMessage(result) : rejection_);
    if (HasHttpErrorStatus()) return Finish(WebRequestStatus::HttpError, statusLine_);
    // curl "reads" a folder named by a file:// URL as an empty success; only regular files have a size.
    if (statusLine_.empty() && !HasKnownSize())
        return Finish(WebRequestStatus::TransferError, "Not a regular file: " + options_.url);
    Finish(WebRequestStatus::Succeeded, {});
}

void WebRequest::Finish(WebRequestStatus status, std::string error) {
    client_ = nullptr;
    ReleaseTransfer();
    if (status == WebRequestStatus::Succeeded && file_.IsOpen() && !file_.Commit()) {
        status = WebRequestStatus::TransferError;
        error = file_.Error();
    }
    file_.Discard();
    status_ = status;
    error_ = std::move(error);
}

void WebRequest::ReleaseTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    easy_ = nullptr;
    curl_slist_free_all(headerList_);
    headerList_ = nullptr;
}

// curl calls back through C frames, so nothing may throw out of these two. An exhausted memory stops the
// transfer; the short text fits std::string's inline buffer and needs no allocation of its own.
std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    try {
        return request.TakeBody(data, size * count) ? size * count : 0;
    } catch (const std::bad_alloc&) {
        request.rejection_ = "Out of memory";
        return 0;
    }
}

std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    try {
        return request.TakeHeaderLine({data, size * count}) ? size * count : 0;
    } catch (const std::bad_alloc&) {
        request.rejection_ = "Out of memory";
        return 0;
    }
}

bool WebRequest::TakeBody(const char* data, std::size_t size) {
    if (options_.maxBodyBytes > 0 && DownloadedBytes() + size > options_.maxBodyBytes)
        return Reject("Response body is larger than the limit of " + std::to_string(options_.maxBodyBytes) + " bytes");
    if (file_.IsOpen() && !HasHttpErrorStatus()) {
        if (!file_.Write(data, size)) return Reject(file_.Error());
    } else {
        body_.append(data, size);
    }
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        expectedBytes_.store(length, std::memory_order_relaxed);
    // Released after the size, so that whoever sees these bytes counted sees the size too.
    downloadedBytes_.fetch_add(size, std::memory_order_release);
    return true;
}

bool WebRequest::TakeHeaderLine(std::string_view line) {
    headerBytes_ += line.size();
    if (headerBytes_ > kMaxHeaderBytes)
        return Reject("Response headers are larger than the limit of " + std::to_string(kMaxHeaderBytes) + " bytes");
    // The status line arrives once per response: after a redirect or a "100 Continue" a new response begins.
    if (line.starts_with("HTTP/")) {
        StartResponse(line);
        return true;
    }
    const auto colon = line.find(':');
    // The blank line that ends the headers, and lines that are no header, are not kept.
    if (colon == std::string_view::npos || colon == 0) return true;
    headers_.push_back({std::string(line.substr(0, colon)), std::string(Trim(line.substr(colon + 1)))});
    return true;
}

void WebRequest::StartResponse(std::string_view statusLine) {
    statusLine_ = std::string(Trim(statusLine));
    headers_.clear();
    body_.clear();
    responseCode_ = 0;
    const auto space = statusLine_.find(' ');
    if (space == std::string::npos) return;
    const char* digits = statusLine_.data() + space + 1;
    std::from_chars(digits, statusLine_.data() + statusLine_.size(), responseCode_);
}

bool WebRequest::Reject(std::string reason) {
    rejection_ = std::move(reason);
    return false;
}

bool WebRequest::HasHttpErrorStatus() const {
    // file:// transfers have no status line and no status.
    return !statusLine_.empty() && (responseCode_ < 200 || responseCode_ > 299);
}

bool WebRequest::HasKnownSize() const {
    curl_off_t length = -1;
    return curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0;
}

std::string WebRequest::CurlMessage(CURLcode result) const {
    return errorBuffer_[0] != '\0' ? std::string(errorBuffer_) : std::string(curl_easy_strerror(result));
}

}  // namespace eng
