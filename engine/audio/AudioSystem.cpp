/*
 * Looks up the engine's audio system, and the mixers it owns by name, creating either one when the
 * lookup finds nothing.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Engine.h"

namespace eng {

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* system = engine.GetSystem<AudioSystem>()) return *system;
    return engine.AddSystem<AudioSystem>();
}

AudioMixer& AudioSystem::Mixer(std::string_view name) {
    // std::less<> allows searching by view; the key string is built only on a miss.
    auto found = mixers_.find(name);
    if (found == mixers_.end()) found = mixers_.emplace(std::string(name), std::make_unique<AudioMixer>(std::string(name))).first;
    return *found->second;
}

}  // namespace eng
