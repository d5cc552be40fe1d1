#pragma once
#include <cstdint>
#include <vector>

#include "platform/Audio.h"
#include "platform/GameObject.h"

namespace Script::Common {

// Sounds played by index: one audio source per clip on the holder's own object, so a clip
// restarting never cuts another. An index outside the arrays raises std::out_of_range.
class AudioHolderComponent : public Engine::Component {
 public:
  // Wired in the scene, in the order of the using scene's sound enum.
  std::vector<const Engine::AudioClip*> audioClips;
  // Entry i is the output group of clip i; at least as many entries as audioClips.
  std::vector<Engine::MixerGroup*> audioMixerGroups;
  std::vector<Engine::AudioSource*> _audioSources;

  // Creates the sources (once: showing the object again keeps them).
  void OnActivate() override;

  void Play(uint32_t index);
  void Stop(uint32_t index);
  void StopAll();
  void EnableLoop(uint32_t index);
  void DisableLoop(uint32_t index);
};

}  // namespace Script::Common
