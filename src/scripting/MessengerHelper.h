#pragma once

#include "engine/core/Component.h"

namespace thimbra {

// The messenger's companion on the scene object "MessengerHelper": it survives scene changes and clears
// the non-permanent events after every scene load.
class MessengerHelper final : public eng::Component {
public:
    static constexpr const char* kObjectName = "MessengerHelper";

    void OnCreate() override;
    void OnSceneLoaded(eng::Scene& scene) override;
};

}  // namespace thimbra
