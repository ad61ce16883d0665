#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/StringMap.h"

namespace thimbra {

class ResourceWebRequester;

// Every file and web request of the resource system, by key (a bundle name, a file path or a URL): those
// waiting for a slot, oldest first, and those in flight, at most `maxInFlight` at once, so a burst of loads
// cannot open an unbounded number of files and connections. Requests the manager made for its bundle cache
// (`noCache` false) are disposed of here when the queue goes; every other request is its caller's.
// Main thread only.
class ResourceRequestQueue {
public:
    explicit ResourceRequestQueue(int maxInFlight) : maxInFlight_(maxInFlight) {}
    ~ResourceRequestQueue();
    ResourceRequestQueue(const ResourceRequestQueue&) = delete;
    ResourceRequestQueue& operator=(const ResourceRequestQueue&) = delete;

    // A pooled requester, queued and entered under its key; a newer request under the same key replaces the
    // older entry (the older request still runs).
    ResourceWebRequester* Enqueue(const std::string& key, const std::string& url, bool noCache, bool ab, int timeout);
    // The queued or in-flight request under that key, or null.
    ResourceWebRequester* Find(std::string_view key) const;
    bool IsRequested(std::string_view key) const;

    const std::vector<ResourceWebRequester*>& InFlight() const { return processingWebRequester; }
    const std::deque<ResourceWebRequester*>& Queued() const { return webRequesterQueue; }
    bool HasInFlight() const { return !processingWebRequester.empty(); }

    // Takes the finished request at that place of the in-flight list out of the list and out of the key table,
    // unless a newer request has taken its key since.
    void RemoveInFlight(std::size_t index);
    // Starts the oldest queued requests while slots are free.
    void StartQueued();

private:
    const int maxInFlight_;
    StringMap<ResourceWebRequester*> webRequesting;
    std::deque<ResourceWebRequester*> webRequesterQueue;
    std::vector<ResourceWebRequester*> processingWebRequester;
};

}  // namespace thimbra
