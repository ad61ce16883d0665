/*
 * Limits how many requests run at once. Enqueue puts a request in a waiting deque and in the key
 * table, StartQueued moves it to the in-flight vector, and RemoveInFlight takes it out of vector
 * and table. Neither step happens by itself, so the owner has to keep calling both.
 */
#include "src/assetbundles/ResourceRequestQueue.h"

#include "src/assetbundles/ResourceWebRequester.h"

namespace thimbra {

ResourceRequestQueue::~ResourceRequestQueue() {
    for (ResourceWebRequester* requester : processingWebRequester) {
        if (!requester->noCache) requester->Dispose();
    }
    for (ResourceWebRequester* requester : webRequesterQueue) {
        if (!requester->noCache) requester->Dispose();
    }
}

ResourceWebRequester* ResourceRequestQueue::Enqueue(const std::string& key, const std::string& url, bool noCache,
                                                    bool ab, int timeout) {
    ResourceWebRequester* requester = ResourceWebRequester::Get();
    requester->Init(key, url, noCache, ab, timeout);
    webRequesting.insert_or_assign(key, requester);
    webRequesterQueue.push_back(requester);
    return requester;
}

ResourceWebRequester* ResourceRequestQueue::Find(std::string_view key) const {
    const auto found = webRequesting.find(key);
    return found == webRequesting.end() ? nullptr : found->second;
}

bool ResourceRequestQueue::IsRequested(std::string_view key) const { return webRequesting.count(key) != 0; }

void ResourceRequestQueue::RemoveInFlight(std::size_t index) {
    ResourceWebRequester* requester = processingWebRequester[index];
    processingWebRequester.erase(processingWebRequester.begin() + static_cast<std::ptrdiff_t>(index));
    // If A and then B were enqueued under one key, the entry holds B, and removing A must leave it
    // there. The key is read from the requester, so this has to run before the requester is
    // recycled.
    if (auto entry = webRequesting.find(requester->assetbundleName);
        entry != webRequesting.end() && entry->second == requester) {
        webRequesting.erase(entry);
    }
}

void ResourceRequestQueue::StartQueued() {
    while (static_cast<int>(processingWebRequester.size()) < maxInFlight_ && !webRequesterQueue.empty()) {
        ResourceWebRequester* requester = webRequesterQueue.front();
        webRequesterQueue.pop_front();
        // A request that is over as soon as it starts still takes a slot until RemoveInFlight.
        requester->Start();
        processingWebRequester.push_back(requester);
    }
}

}  // namespace thimbra
