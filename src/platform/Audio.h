#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace Engine {

// A sound made of samples (mono, 16-bit, `sampleRate` per second); clips are synthesised
// by the content at start-up.
struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<int16_t> samples;
};

// A named output group with its own volume (music, effects).
struct MixerGroup {
  std::string name;
  float volume = 1.0f;
};

// What plays sounds: the SDL mixer on the desktop and in the browser, a recorder in tests.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // `voice` identifies one source: a restart cuts only that source.
  virtual void Play(uint64_t voice, const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(uint64_t voice) = 0;
  virtual bool IsPlaying(uint64_t voice) const = 0;
};

// Records what was played: for tests and for running with no sound.
class RecordingAudioDevice : public AudioDevice {
 public:
  struct Event {
    uint64_t voice;
    std::string clip;  // empty for a stop
    bool loop;
  };
  void Play(uint64_t voice, const AudioClip& clip, bool loop, float volume) override;
  void Stop(uint64_t voice) override;
  bool IsPlaying(uint64_t voice) const override;
  std::vector<Event> events;
  std::vector<std::string> Played() const;  // clip names in order
  // Volume of the voice's last Play (0 when it never played).
  float VolumeOf(uint64_t voice) const;

 private:
  std::set<uint64_t> playing_;  // started and not stopped
  std::map<uint64_t, float> volumes_;
};

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  MixerGroup* mixerGroup = nullptr;
  bool loop = false;
  float volume = 1.0f;
  void Play();
  void Stop();
  bool IsPlaying() const;
  void OnDeactivate() override;  // a source stops with its object
  ~AudioSource() override;

 private:
  uint64_t voice_ = 0;
};

}  // namespace Engine
