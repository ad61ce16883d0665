#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

using ListenerId = std::uint64_t;

// A list of listeners raised synchronously in subscription order. Adding or removing listeners while the
// event is being raised is safe: a listener added during a raise is first called by the next raise, and a
// listener removed during a raise is not called after its removal. A listener may be tied to a lifetime:
// once that has expired the listener counts as removed (a script's listener ends with its environment so).
// Main thread only.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        entries_.push_back({nextId_, std::make_shared<Listener>(std::move(listener)), false, {}, false});
        return nextId_++;
    }

    // Listens while `lifetime` lasts; the entries of expired lifetimes go here and after every raise.
    ListenerId AddListener(Listener listener, std::weak_ptr<const void> lifetime) {
        Compact();
        entries_.push_back({nextId_, std::make_shared<Listener>(std::move(listener)), false, std::move(lifetime), true});
        return nextId_++;
    }

    bool RemoveListener(ListenerId id) {
        for (auto& entry : entries_) {
            if (entry.id == id && !entry.Gone()) {
                entry.removed = true;
                Compact();
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& entry : entries_) entry.removed = true;
        Compact();
    }

    // Takes over copies of other's listeners in place of this event's own (none when other has none). Safe
    // during a raise of either event: the listeners taken over are first called by the next raise.
    void ReplaceListeners(const Event& other) {
        if (&other == this) return;
        std::vector<Entry> taken;
        for (const auto& entry : other.entries_) {
            if (!entry.Gone()) taken.push_back(entry);
        }
        RemoveAllListeners();
        for (Entry& entry : taken) {
            entry.id = nextId_++;
            entries_.push_back(std::move(entry));
        }
    }

    void Invoke(Args... args) {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].Gone()) continue;
            // Hold a reference: the listener may remove itself, and so its entry, while it runs.
            std::shared_ptr<Listener> listener = entries_[i].listener;
            (*listener)(args...);
        }
        --raising_;
        Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const auto& entry : entries_) count += entry.Gone() ? 0 : 1;
        return count;
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> listener;
        bool removed;
        std::weak_ptr<const void> lifetime;
        bool bounded;

        bool Gone() const { return removed || (bounded && lifetime.expired()); }
    };

    void Compact() {
        if (raising_ == 0) std::erase_if(entries_, [](const Entry& entry) { return entry.Gone(); });
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    int raising_ = 0;
};

}  // namespace eng
