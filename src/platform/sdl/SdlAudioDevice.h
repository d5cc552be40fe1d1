#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

namespace Frontend {

// Plays the game's synthesised clips through SDL_mixer, one mixer channel per voice; channels
// are added when every one is busy. Clips are converted to the device format once.
class SdlAudioDevice : public Engine::AudioDevice {
 public:
  // Null (with one log line) when no audio device can be opened: the game then runs silent.
  static std::unique_ptr<SdlAudioDevice> Open();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Play(uint64_t voice, const Engine::AudioClip& clip, bool loop, float volume) override;
  void Stop(uint64_t voice) override;
  bool IsPlaying(uint64_t voice) const override;

 private:
  SdlAudioDevice(int frequency, Uint16 format, int channels);
  struct Chunk {
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;
    size_t sampleCount = 0;
  };
  Mix_Chunk* ChunkFor(const Engine::AudioClip& clip);
  int FreeChannel();

  int frequency_;
  Uint16 format_;
  int channels_;
  std::unordered_map<const Engine::AudioClip*, Chunk> chunks_;
  std::unordered_map<uint64_t, int> voiceChannel_;
  std::vector<uint64_t> channelVoice_;  // 0: unused
};

}  // namespace Frontend
