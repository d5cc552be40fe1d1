/*
 * Plays clips through whichever audio device the current runtime holds, and provides a device that
 * only records the calls. Each AudioSource takes a voice number at its first Play and keeps it, so
 * replaying restarts that source alone.
 */
#include "platform/Audio.h"

#include "platform/Runtime.h"

namespace Engine {

void RecordingAudioDevice::Play(uint64_t voice, const AudioClip& clip, bool loop, float volume) {
  events.push_back(Event{voice, clip.name, loop});
  playing_.insert(voice);
  volumes_[voice] = volume;
}

void RecordingAudioDevice::Stop(uint64_t voice) {
  events.push_back(Event{voice, "", false});
  playing_.erase(voice);
}

// No time passes in this device: even a clip that does not loop counts as playing until Stop.
bool RecordingAudioDevice::IsPlaying(uint64_t voice) const { return playing_.count(voice) != 0; }

std::vector<std::string> RecordingAudioDevice::Played() const {
  std::vector<std::string> out;
  for (auto& e : events)
    if (!e.clip.empty()) out.push_back(e.clip);
  return out;
}

float RecordingAudioDevice::VolumeOf(uint64_t voice) const {
  auto it = volumes_.find(voice);
  return it == volumes_.end() ? 0.0f : it->second;
}

namespace {
// Starts at 1, leaving 0 to mean "never played".
uint64_t NextVoice() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

void AudioSource::Play() {
  if (!clip || !Runtime::HasCurrent()) return;
  if (!voice_) voice_ = NextVoice();
  // Source and group volumes multiply: 0.5 and 0.5 give 0.25. Negative results are sent as 0.
  float v = volume * (mixerGroup ? mixerGroup->volume : 1.0f);
  Runtime::Current().Audio().Play(voice_, *clip, loop, v < 0 ? 0 : v);
}

void AudioSource::Stop() {
  if (!voice_ || !Runtime::HasCurrent()) return;
  AudioDevice& device = Runtime::Current().Audio();
  // Skips idle voices, so deactivation followed by destruction records one stop, not two.
  if (device.IsPlaying(voice_)) device.Stop(voice_);
}

bool AudioSource::IsPlaying() const {
  return voice_ && Runtime::HasCurrent() && Runtime::Current().Audio().IsPlaying(voice_);
}

void AudioSource::OnDeactivate() { Stop(); }

AudioSource::~AudioSource() { Stop(); }

}  // namespace Engine
