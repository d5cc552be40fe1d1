#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/Application.h"

namespace Frontend {

namespace {
constexpr int DEVICE_RATE = 22050;  // the clips' own rate, so most need no resampling
constexpr Uint16 DEVICE_BUFFER = 1024;
constexpr int32_t FULL_GAIN = 1 << 16;
constexpr size_t MIX_CHUNK = 512;  // frames summed at a time, in a buffer on the stack

int32_t GainOf(float volume) {
  if (!(volume > 0.0f)) return 0;  // also NaN
  if (volume >= 1.0f) return FULL_GAIN;
  return static_cast<int32_t>(std::lround(volume * FULL_GAIN));
}
}  // namespace

Mixer::Mixer(size_t idleFrames) : idleFrames_(idleFrames) {}

void Mixer::PruneEnded() {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended; }),
                voices_.end());
}

void Mixer::Play(uint64_t voice, Samples samples, bool loop, float volume) {
  if (!samples || samples->empty()) {
    Stop(voice);
    return;
  }
  Voice fresh{voice, std::move(samples), 0, GainOf(volume), loop, false};
  std::lock_guard<std::mutex> lock(mutex_);
  PruneEnded();
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  if (it != voices_.end())
    *it = std::move(fresh);
  else
    voices_.push_back(std::move(fresh));
}

void Mixer::Stop(uint64_t voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  PruneEnded();
  voices_.erase(
      std::remove_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; }),
      voices_.end());
}

bool Mixer::IsPlaying(uint64_t voice) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice && !v.ended; });
}

bool Mixer::HasVoices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ended; });
}

bool Mixer::Mix(int16_t* out, size_t frames) {
  // Mixing under the lock keeps it simple; a buffer of a few voices takes microseconds.
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ended; })) {
    std::memset(out, 0, frames * sizeof(int16_t));
    framesSilent_ = std::min(idleFrames_, framesSilent_ + frames);
    return framesSilent_ < idleFrames_;
  }
  framesSilent_ = 0;
  int32_t sum[MIX_CHUNK];
  for (size_t done = 0; done < frames;) {
    size_t count = std::min(MIX_CHUNK, frames - done);
    std::fill(sum, sum + count, 0);
    for (Voice& v : voices_) {
      const std::vector<int16_t>& s = *v.samples;
      for (size_t n = 0; n < count && !v.ended;) {
        size_t take = std::min(count - n, s.size() - v.position);
        // 16-bit samples times a gain of at most 2^16 fit in int32.
        for (size_t i = 0; i < take; ++i) sum[n + i] += (int32_t{s[v.position + i]} * v.gain) >> 16;
        n += take;
        v.position += take;
        if (v.position == s.size()) {
          if (v.loop)
            v.position = 0;
          else
            v.ended = true;
        }
      }
    }
    for (size_t i = 0; i < count; ++i) out[done + i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
    done += count;
  }
  return true;
}

std::vector<int16_t> Mixer::Resample(const std::vector<int16_t>& samples, int fromRate, int toRate) {
  if (fromRate <= 0 || toRate <= 0) throw std::logic_error("Resample: rates must be positive");
  if (samples.empty() || fromRate == toRate) return samples;
  const int64_t from = fromRate, to = toRate, n = static_cast<int64_t>(samples.size());
  const int64_t length = std::max<int64_t>(1, (n * to + from / 2) / from);
  std::vector<int16_t> out(static_cast<size_t>(length));
  for (int64_t i = 0; i < length; ++i) {
    // Output sample i sits at source position i * from / to: k plus rem / to of the way to k + 1.
    int64_t at = i * from;
    int64_t k = std::min(at / to, n - 1);
    int64_t rem = at / to < n - 1 ? at % to : 0;
    int64_t a = samples[static_cast<size_t>(k)];
    int64_t b = samples[static_cast<size_t>(std::min(k + 1, n - 1))];
    out[static_cast<size_t>(i)] = static_cast<int16_t>(a + (b - a) * rem / to);
  }
  return out;
}

SdlAudioDevice::SdlAudioDevice() : rate_(DEVICE_RATE), mixer_(static_cast<size_t>(DEVICE_RATE)) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Create() {
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
  auto audio = Create();
  audio->StartOpening();
  return audio;
}

void SdlAudioDevice::StartOpening() {
  if (started_) return;
  started_ = true;
#ifndef __EMSCRIPTEN__
  try {
    opener_ = std::thread([this] {
      OpenDevice();
      // SDL keeps per-thread data (its error text) that it frees itself only for its own threads.
      SDL_TLSCleanup();
    });
    return;
  } catch (const std::system_error&) {
    // No thread to spare: open it here instead.
  }
#endif
  OpenDevice();
}

void SdlAudioDevice::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    openError_ = SDL_GetError();
    opening_.store(false);
    return;
  }
  audioStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = DEVICE_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = DEVICE_BUFFER;
  want.callback = &SdlAudioDevice::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our format to the hardware's, so clips are mixed as they are.
  // The device opens paused; the first Play starts it.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    openError_ = SDL_GetError();
    opening_.store(false);
    return;
  }
  device_.store(id);
  // A Play that came first found no device to start; one that comes now finds it. Either way the
  // device is started at least once for a voice that waits.
  if (mixer_.HasVoices()) SDL_PauseAudioDevice(id, 0);
  opening_.store(false);
}

bool SdlAudioDevice::FinishOpening() {
  const bool reported = finished_;
  StartOpening();
  if (opener_.joinable()) opener_.join();
  finished_ = true;
  const bool opened = device_.load() != 0;
  if (!opened && !reported) Engine::Application::Log("no audio device, running silent: " + openError_);
  return opened;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (opener_.joinable()) opener_.join();
  if (SDL_AudioDeviceID id = device_.load(); id != 0) SDL_CloseAudioDevice(id);  // waits for a running callback
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Fill(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudioDevice*>(self);
  // SDL calls this with the device locked; pausing from here takes no second lock, and a Play that
  // raced this call unpauses only after it returns, so no new voice is left waiting.
  if (!audio->mixer_.Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t)))
    SDL_PauseAudioDevice(audio->device_.load(), 1);
}

Mixer::Samples SdlAudioDevice::SamplesFor(const Engine::AudioClip& clip) {
  auto it = prepared_.find(&clip);
  if (it != prepared_.end() && it->second.sourceCount == clip.samples.size()) return it->second.samples;
  if (it != prepared_.end()) prepared_.erase(it);  // a voice still playing the old samples keeps them
  if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
  Prepared p;
  // A copy even at the device's rate: the clip may change while the audio thread reads.
  p.samples = std::make_shared<const std::vector<int16_t>>(Mixer::Resample(clip.samples, clip.sampleRate, rate_));
  p.sourceCount = clip.samples.size();
  return prepared_.emplace(&clip, std::move(p)).first->second.samples;
}

void SdlAudioDevice::Play(uint64_t voice, const Engine::AudioClip& clip, bool loop, float volume) {
  mixer_.Play(voice, SamplesFor(clip), loop, volume);
  // Unconditional: it waits for a callback in progress, which may be pausing the device right now.
  // A paused device keeps its stream running, so starting again adds no delay. Still opening: the
  // opener starts it (see OpenDevice).
  if (SDL_AudioDeviceID id = device_.load(); id != 0) SDL_PauseAudioDevice(id, 0);
}

void SdlAudioDevice::Stop(uint64_t voice) { mixer_.Stop(voice); }

bool SdlAudioDevice::IsPlaying(uint64_t voice) const { return mixer_.IsPlaying(voice); }

}  // namespace Frontend
