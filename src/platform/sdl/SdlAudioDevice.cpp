#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Application.h"

namespace Frontend {

namespace {
constexpr int FIRST_CHANNELS = 16;
constexpr int DEVICE_RATE = 22050;  // the clips' own rate, so most need no resampling
constexpr int DEVICE_BUFFER = 1024;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(DEVICE_RATE, AUDIO_S16SYS, 1, DEVICE_BUFFER) != 0) {
    Engine::Application::Log(std::string("no audio device, running silent: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(frequency, format, channels));
}

SdlAudioDevice::SdlAudioDevice(int frequency, Uint16 format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {
  channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(FIRST_CHANNELS)), 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const Engine::AudioClip& clip) {
  auto it = chunks_.find(&clip);
  if (it != chunks_.end() && it->second.sampleCount == clip.samples.size()) return it->second.chunk;
  if (it != chunks_.end()) {
    Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
  }
  if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, static_cast<Uint8>(channels_), frequency_) <
      0) {
    Engine::Application::Log("cannot convert clip " + clip.name + ": " + SDL_GetError());
    return nullptr;
  }
  Chunk c;
  size_t bytes = clip.samples.size() * sizeof(int16_t);
  c.data.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(c.data.data(), clip.samples.data(), bytes);
  size_t length = bytes;
  if (cvt.needed) {
    cvt.buf = c.data.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    length = static_cast<size_t>(cvt.len_cvt);
  }
  c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(length));
  if (!c.chunk) return nullptr;
  c.sampleCount = clip.samples.size();
  return chunks_.emplace(&clip, std::move(c)).first->second.chunk;
}

int SdlAudioDevice::FreeChannel() {
  for (size_t ch = 0; ch < channelVoice_.size(); ++ch) {
    int c = static_cast<int>(ch);
    if (channelVoice_[ch] == 0 || !Mix_Playing(c)) {
      if (channelVoice_[ch] != 0) voiceChannel_.erase(channelVoice_[ch]);
      channelVoice_[ch] = 0;
      return c;
    }
  }
  int before = static_cast<int>(channelVoice_.size());
  channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(before * 2)), 0);
  // Assigning resets the owners; keep the ones still playing.
  for (auto& [voice, ch] : voiceChannel_) channelVoice_[static_cast<size_t>(ch)] = voice;
  return before;
}

void SdlAudioDevice::Play(uint64_t voice, const Engine::AudioClip& clip, bool loop, float volume) {
  Mix_Chunk* chunk = ChunkFor(clip);
  auto it = voiceChannel_.find(voice);
  int ch = -1;
  if (it != voiceChannel_.end()) {
    ch = it->second;
    Mix_HaltChannel(ch);  // a restart cuts only this source
  }
  if (!chunk) return;
  if (ch < 0) ch = FreeChannel();
  voiceChannel_[voice] = ch;
  channelVoice_[static_cast<size_t>(ch)] = voice;
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

void SdlAudioDevice::Stop(uint64_t voice) {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end()) return;
  Mix_HaltChannel(it->second);
  channelVoice_[static_cast<size_t>(it->second)] = 0;
  voiceChannel_.erase(it);
}

bool SdlAudioDevice::IsPlaying(uint64_t voice) const {
  auto it = voiceChannel_.find(voice);
  return it != voiceChannel_.end() && Mix_Playing(it->second) != 0;
}

}  // namespace Frontend
