#pragma once

#include "src/base/MonoSingleton.h"

namespace thimbra {

// Empties the shared container pools (ContainerPools) after every scene load. The update flow creates it
// when the game starts; it survives scene changes.
class CustomDataStructHelper final : public MonoSingleton<CustomDataStructHelper> {
public:
    void OnSceneLoaded(eng::Scene& scene) override;
};

}  // namespace thimbra
