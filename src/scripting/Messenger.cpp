/*
 * Keeps one static table from event name to a listener type and its handlers. The first listener
 * fixes the type, and removing the last one erases the entry, so the name can then take another
 * type. Broadcasters reach the handlers through Find, while Cleanup erases entries whose names are
 * not in the permanent list.
 */
#include "src/scripting/Messenger.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/base/TextFormat.h"
#include "src/scripting/MessengerHelper.h"

namespace thimbra {

void Messenger::EnsureHelper() {
    // Without a running engine this does nothing, and listeners are still stored; the next add or
    // find tries again.
    if (messengerHelper || !eng::Engine::Current()) return;
    messengerHelper = &eng::SceneObject::Create(MessengerHelper::kObjectName).AddComponent<MessengerHelper>();
}

void Messenger::AddListener(const std::string& eventType, const ListenerType& type, Listener handler) {
    EnsureHelper();
    Listeners& listeners = eventTable[eventType];
    // Types are compared by address, so a signature must always be described by the same
    // ListenerType object. A new entry has a null type and passes.
    if (listeners.type && listeners.type != &type) {
        throw ListenerException(FormatText(
            "Attempting to add listener with inconsistent signature for event type {0}. Current listeners have type {1} "
            "and listener being added has type {2}",
            eventType, listeners.type->name, type.name));
    }
    listeners.type = &type;
    listeners.handlers.push_back(std::move(handler));
}

void Messenger::RemoveListener(const std::string& eventType, const std::shared_ptr<const void>& target) {
    const auto found = eventTable.find(eventType);
    if (found == eventTable.end()) return;
    auto& handlers = found->second.handlers;
    // The last one added goes first, as removing a delegate from a combined one does.
    const auto last = std::find_if(handlers.rbegin(), handlers.rend(),
                                   [&target](const Listener& handler) { return handler.target == target; });
    // base() points one past its reverse iterator, hence the std::next: with handlers A, B, A and
    // target A, index 2 is erased and A, B remain.
    if (last != handlers.rend()) handlers.erase(std::next(last).base());
    if (handlers.empty()) eventTable.erase(found);
}

const Messenger::Listeners* Messenger::Find(const std::string& eventType) {
    EnsureHelper();
    const auto found = eventTable.find(eventType);
    // The pointer leads into the table and dangles once the entry is erased, so callers copy the
    // handlers before calling them.
    return found == eventTable.end() || !found->second.type ? nullptr : &found->second;
}

void Messenger::MarkAsPermanent(const std::string& eventType) {
    if (std::find(permanentMessages.begin(), permanentMessages.end(), eventType) == permanentMessages.end()) {
        permanentMessages.push_back(eventType);
    }
}

void Messenger::Cleanup() {
    // The permanent list itself is untouched, so a mark outlasts its event's listeners.
    std::erase_if(eventTable, [](const auto& entry) {
        return std::find(permanentMessages.begin(), permanentMessages.end(), entry.first) == permanentMessages.end();
    });
}

void Messenger::RemovedUIMgrOnBroad(const std::string& eventType) { eventTable.erase(eventType); }

void Messenger::PrintEventTable() {
    eng::Log::Info("\t\t\t=== MESSENGER PrintEventTable ===");
    for (const auto& [name, listeners] : eventTable) {
        eng::Log::Info("\t\t\t" + name + "\t\t" + (listeners.type ? listeners.type->name : std::string("null")));
    }
    eng::Log::Info("\n");
}

Messenger::BroadcastException Messenger::MismatchedBroadcast(const std::string& eventType) {
    return BroadcastException(
        FormatText("Broadcasting message \"{0}\" but listeners have a different signature than the broadcaster.", eventType));
}

}  // namespace thimbra
