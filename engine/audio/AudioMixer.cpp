/*
 * Keeps mixer parameters in a map by name, where setting creates an entry and clearing removes it.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace eng {

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    // Rejected before the lookup, so an earlier value survives; infinities pass.
    if (std::isnan(value)) return false;
    if (auto found = parameters_.find(parameter); found != parameters_.end()) {
        found->second = value;
    } else {
        parameters_.emplace(std::string(parameter), value);
    }
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    auto found = parameters_.find(parameter);
    if (found == parameters_.end()) return std::nullopt;
    return found->second;
}

void AudioMixer::ClearFloat(std::string_view parameter) {
    // Clearing an unset parameter does nothing, and GetFloat then returns nullopt rather than 0.
    if (auto found = parameters_.find(parameter); found != parameters_.end()) parameters_.erase(found);
}

}  // namespace eng
