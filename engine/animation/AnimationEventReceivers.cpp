/*
 * Keeps one shared map from function name to receivers, at most one per component type under each
 * name, and hands an event to the first component that one of them accepts.
 */
#include "engine/animation/AnimationEventReceivers.h"

namespace eng {

AnimationEventReceivers& AnimationEventReceivers::Instance() {
    static AnimationEventReceivers receivers;
    return receivers;
}

void AnimationEventReceivers::Store(std::string function, Receiver receiver) {
    auto& list = byFunction_[std::move(function)];
    for (Receiver& existing : list) {
        if (existing.type == receiver.type) {
            existing = std::move(receiver);
            return;
        }
    }
    list.push_back(std::move(receiver));
}

bool AnimationEventReceivers::Deliver(SceneObject& object, const AnimationEvent& event) const {
    auto found = byFunction_.find(event.function);
    if (found == byFunction_.end()) return false;
    // The walk ends with the call, since a receiver may add components to the object.
    for (const auto& component : object.Components()) {
        if (component->IsDestroying()) continue;
        for (const Receiver& receiver : found->second) {
            // The test is a dynamic_cast, so a receiver registered for a base class also takes
            // derived components; if several fit, the earliest registered is called.
            if (!receiver.accepts(*component)) continue;
            receiver.call(*component, event);
            return true;
        }
    }
    return false;
}

}  // namespace eng
