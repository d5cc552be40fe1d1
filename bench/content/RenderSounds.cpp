// Writes every sound of the game as a WAV file, to listen to and inspect:
//   render_sounds [folder]   (default /tmp)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "content/Sounds.h"

namespace {

// Shifts the bytes out lowest first, the order RIFF uses, whatever the byte order of the host:
// 44100 (0xAC44) goes out as 44 AC 00 00.
void Put32(std::FILE* f, uint32_t v) {
  for (int i = 0; i < 4; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}
void Put16(std::FILE* f, uint16_t v) {
  std::fputc(v & 0xFF, f);
  std::fputc(v >> 8, f);
}

bool WriteWav(const std::string& path, const Engine::AudioClip& clip) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::fputs("RIFF", f);
  // The RIFF size leaves out the tag and itself: 4 bytes of WAVE, 24 of the fmt chunk, 8 of the
  // data chunk's header, then the samples.
  Put32(f, 36 + bytes);
  std::fputs("WAVEfmt ", f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, static_cast<uint32_t>(clip.sampleRate));
  Put32(f, static_cast<uint32_t>(clip.sampleRate * 2));
  Put16(f, 2);
  Put16(f, 16);
  std::fputs("data", f);
  Put32(f, bytes);
  // The cast keeps the bit pattern, so a sample of -1 is written as FF FF.
  for (int16_t s : clip.samples) Put16(f, static_cast<uint16_t>(s));
  // Closing flushes what stdio still buffers, so a write that fails only then also counts as a
  // failure.
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp";
  for (std::string_view name : Content::SoundNames()) {
    auto begin = std::chrono::steady_clock::now();
    const Engine::AudioClip* clip = Content::SoundClip(name);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                    .count();
    std::string path = folder + "/" + std::string(name) + ".wav";
    // fopen does not create folders, so a missing folder ends the run at the first sound.
    if (!WriteWav(path, *clip)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%-16s %7.3f s  made in %6.2f ms  -> %s\n", clip->name.c_str(),
                static_cast<double>(clip->samples.size()) / clip->sampleRate, ms, path.c_str());
  }
  return 0;
}
