/*
 * Switches music and sound by writing one of two fixed levels to a mixer parameter for each.
 */
#include "src/render/AudioMixerScript.h"

#include "engine/audio/AudioMixer.h"

namespace thimbra {

void AudioMixerScript::SetBGMOn(bool on) {
    if (mixer) mixer->SetFloat("BGMVolume", on ? kOnVolume : kOffVolume);
}

void AudioMixerScript::SetAudioOn(bool on) {
    if (mixer) mixer->SetFloat("AudioVolume", on ? kOnVolume : kOffVolume);
}

}  // namespace thimbra
