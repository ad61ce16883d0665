#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

enum class WebMethod { Get, Post };

struct WebHeader {
    std::string name;
    std::string value;
};

// What WebClient::Send is asked to fetch. Every field may come from outside input (scripts, server data):
// a request with a URL or header that would change what is sent fails with a clear error instead.
struct WebRequestOptions {
    // Large enough for any content bundle, small enough that a hostile server cannot exhaust a phone's memory.
    static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{512} * 1024 * 1024;

    WebMethod method = WebMethod::Get;
    // http://, https:// or file://; redirects are followed to http(s) only, never to a local file.
    std::string url{};
    // Sent as the raw request body of a POST, byte for byte.
    std::string body{};
    std::vector<WebHeader> headers{};
    // Limit for the whole request, connecting included; 0 (or less) means none.
    double timeoutSeconds = 0;
    // When set, a successful response body goes into this file instead of memory. The file is written beside
    // it under a temporary name and renamed into place on success, so a failed download never leaves a
    // partial file nor touches an existing one. The caller vouches for the path (it is not outside input).
    std::filesystem::path saveToFile{};
    // A response body longer than this fails the request; 0 means no limit.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // Sent at most once, on a connection of its own, for a request that may change things on the server:
    // curl sends a request again on a new connection when a reused one turns out closed before any answer,
    // though the server may have read and acted on it. Always so for a POST.
    bool sendOnce = false;
};

}  // namespace eng
