#pragma once
#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

namespace Frontend {

// Sums the playing voices into one 16-bit mono stream at a single rate. The game only plays its own
// synthesised clips, already 16-bit mono, so this is all the mixing it needs: no decoders, no format
// conversion. Safe to drive from two threads: the game's thread starts and stops voices while the
// audio thread calls Mix.
class Mixer {
 public:
  using Samples = std::shared_ptr<const std::vector<int16_t>>;

  // `idleFrames`: after this many frames with nothing playing, Mix reports the mixer idle.
  explicit Mixer(size_t idleFrames);

  // Starts `voice` from its first sample, cutting whatever that voice played before (only that one).
  // Volume is clamped to 0..1. Empty samples just stop the voice.
  void Play(uint64_t voice, Samples samples, bool loop, float volume);
  void Stop(uint64_t voice);
  bool IsPlaying(uint64_t voice) const;
  // Whether any voice is still to be heard.
  bool HasVoices() const;

  // Writes `frames` mixed samples to `out`, clamped to the int16 range. False once nothing has
  // played for `idleFrames` frames in a row, so the caller may stop asking.
  bool Mix(int16_t* out, size_t frames);

  // Linear resampling of a clip from `fromRate` to `toRate`; the length scales with the rates, so the
  // clip lasts as long as before. Throws std::logic_error unless both rates are positive.
  static std::vector<int16_t> Resample(const std::vector<int16_t>& samples, int fromRate, int toRate);

 private:
  struct Voice {
    uint64_t id;
    Samples samples;
    size_t position;
    int32_t gain;  // 1/65536 steps: 65536 plays the clip as it is
    bool loop;
    bool ended;
  };
  // Drops the voices that ended, with mutex_ held. Only the game's thread does this, so the audio
  // thread never frees a clip.
  void PruneEnded();

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  size_t idleFrames_;
  size_t framesSilent_ = 0;
};

// Plays the game's clips on SDL's plain audio device, mixing them itself in the device's callback
// (see Mixer). The device runs at the clips' own rate in their own format and SDL converts to what
// the hardware wants; it pauses once nothing has played for a second.
//
// Opening it (SDL's audio subsystem, loading the sound server's library, its connection and
// stream) can take tens of milliseconds, so on the desktop it happens on a thread of its own;
// what is played before the device runs waits in the mixer and sounds once it does. Between
// StartOpening() and the end of Opening() the caller starts or stops no other SDL subsystem. One
// device at a time.
class SdlAudioDevice : public Engine::AudioDevice {
 public:
  // A device that plays into its mixer until StartOpening() has opened the real one.
  static std::unique_ptr<SdlAudioDevice> Create();
  // Create() and StartOpening() together.
  static std::unique_ptr<SdlAudioDevice> Open();
  // Begins opening the device: on a thread of its own on the desktop, at once in the browser.
  // Only the first call does anything.
  void StartOpening();
  ~SdlAudioDevice() override;
  // True from StartOpening() until the opening has ended.
  bool Opening() const { return started_ && opening_.load(); }
  // Waits for the opening to end, starting it if need be. False, with one log line, when there is
  // no device: the game then runs silent, its sounds "playing" until stopped, as with no device.
  bool FinishOpening();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Play(uint64_t voice, const Engine::AudioClip& clip, bool loop, float volume) override;
  void Stop(uint64_t voice) override;
  bool IsPlaying(uint64_t voice) const override;

 private:
  SdlAudioDevice();
  void OpenDevice();  // on the opener thread, or at once where there are no threads
  static void Fill(void* self, Uint8* stream, int bytes);
  // The clip's samples at the device rate, read once and again only when the clip changed size.
  Mixer::Samples SamplesFor(const Engine::AudioClip& clip);

  struct Prepared {
    Mixer::Samples samples;
    size_t sourceCount = 0;
  };
  std::atomic<SDL_AudioDeviceID> device_{0};  // set by the opener once the device exists
  std::atomic<bool> opening_{true};
  bool started_ = false;
  std::thread opener_;
  bool audioStarted_ = false;  // the audio subsystem is ours to quit; written by the opener
  std::string openError_;      // written by the opener before `opening_` turns false
  bool finished_ = false;  // FinishOpening() has run (and logged a failure)
  int rate_ = 0;
  Mixer mixer_;
  std::unordered_map<const Engine::AudioClip*, Prepared> prepared_;
};

}  // namespace Frontend
