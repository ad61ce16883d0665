#pragma once

#include "engine/core/Component.h"

namespace eng {
class AudioMixer;
}

namespace thimbra {

// The switches of music and sound on the game's audio mixer (set in the template): on is -2 dB, off -80 dB,
// on the mixer's exposed parameters "BGMVolume" and "AudioVolume". Without a mixer the switches do nothing.
class AudioMixerScript : public eng::Component {
public:
    static constexpr float kOnVolume = -2;
    static constexpr float kOffVolume = -80;

    eng::AudioMixer* mixer = nullptr;

    void Init() {}
    void SetBGMOn(bool on);
    void SetAudioOn(bool on);
};

}  // namespace thimbra
