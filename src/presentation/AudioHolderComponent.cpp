/*
 * Activation builds one audio source per clip, in clip order, and the other methods reach them by
 * that clip index; before it, indexed calls throw std::out_of_range and StopAll does nothing.
 */
#include "presentation/AudioHolderComponent.h"

#include <stdexcept>
#include <string>

namespace Script::Common {

void AudioHolderComponent::OnActivate() {
  // A repeated activation keeps the existing sources instead of adding a second set.
  if (!_audioSources.empty()) return;
  // Checked before any component is added: 3 clips with 2 groups throw, while spare groups are
  // ignored.
  if (audioMixerGroups.size() < audioClips.size())
    throw std::out_of_range("audioMixerGroups: " + std::to_string(audioMixerGroups.size()) + " groups for " +
                            std::to_string(audioClips.size()) + " clips");
  std::vector<Engine::AudioSource*> sources(audioClips.size());
  for (size_t i = 0; i < audioClips.size(); ++i) {
    auto& source = gameObject().AddComponent<Engine::AudioSource>();
    source.clip = audioClips[i];
    source.mixerGroup = audioMixerGroups[i];
    sources[i] = &source;
  }
  // Stored only after the loop, so the guard above never sees a half-filled list.
  _audioSources = std::move(sources);
}

void AudioHolderComponent::Play(uint32_t index) {
  _audioSources.at(index)->Play();
}
void AudioHolderComponent::Stop(uint32_t index) {
  _audioSources.at(index)->Stop();
}
void AudioHolderComponent::StopAll() {
  for (auto* source : _audioSources) source->Stop();
}
void AudioHolderComponent::EnableLoop(uint32_t index) {
  _audioSources.at(index)->loop = true;
}
void AudioHolderComponent::DisableLoop(uint32_t index) {
  _audioSources.at(index)->loop = false;
}

}  // namespace Script::Common
