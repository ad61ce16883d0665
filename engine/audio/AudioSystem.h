#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"

namespace eng {

class Engine;

// The engine's audio: its mixers by name (the mixer assets templates name). Added to an engine on first use.
// Main thread only.
class AudioSystem : public EngineSystem {
public:
    static AudioSystem& Of(Engine& engine);

    // The mixer of that name, made on first use; it lives as long as the engine.
    AudioMixer& Mixer(std::string_view name);

private:
    std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> mixers_;
};

}  // namespace eng
