/*
 * Renders clips from the piece table on first request and keeps them for later calls, and holds
 * the two mixer groups. The cache, the silent clip and the groups are function-local statics, each
 * built once on first use.
 */
#include "content/Sounds.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "content/sounds/Pieces.h"
#include "content/sounds/Synth.h"

namespace Content {
namespace {

struct Cache {
  std::mutex mutex;
  // Clips are made on first use and never freed, so the pointers handed out stay valid.
  std::map<std::string, std::unique_ptr<Engine::AudioClip>, std::less<>> clips;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

const Engine::AudioClip* Silence() {
  static const Engine::AudioClip silence{"silence", Sounds::SAMPLE_RATE,
                                         std::vector<int16_t>(Sounds::SAMPLE_RATE / 20, 0)};
  return &silence;
}

}  // namespace

const Engine::AudioClip* SoundClip(std::string_view name) {
  Cache& cache = TheCache();
  // Held while rendering too: two threads asking for the same new name get one clip, and a request
  // for another name waits meanwhile.
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto found = cache.clips.find(name);
  if (found != cache.clips.end()) return found->second.get();
  for (const Sounds::PieceEntry& entry : Sounds::AllPieces()) {
    if (entry.name != name) continue;
    auto clip = std::make_unique<Engine::AudioClip>();
    clip->name = std::string(name);
    clip->sampleRate = Sounds::SAMPLE_RATE;
    clip->samples = Sounds::Render(entry.make());
    // The name lives in the heap clip, so moving the pointer into the map does not disturb the
    // string the key is copied from.
    return cache.clips.emplace(clip->name, std::move(clip)).first->second.get();
  }
  // An unknown name is not cached, so each such call searches the table again.
  return Silence();
}

std::vector<std::string_view> SoundNames() {
  std::vector<std::string_view> names;
  for (const Sounds::PieceEntry& entry : Sounds::AllPieces()) names.push_back(entry.name);
  return names;
}

Engine::MixerGroup* MusicGroup() {
  static Engine::MixerGroup music{"Music", 0.6f};
  return &music;
}

Engine::MixerGroup* EffectsGroup() {
  static Engine::MixerGroup effects{"Effects", 1.0f};
  return &effects;
}

}  // namespace Content
