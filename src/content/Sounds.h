#pragma once
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace Content {

// The game's synthesised sounds and music by name (see docs/sounds.md), made on first use.
// An unknown name gives a short silent clip.
const Engine::AudioClip* SoundClip(std::string_view name);
std::vector<std::string_view> SoundNames();
// The two mixer groups every scene routes to.
Engine::MixerGroup* MusicGroup();
Engine::MixerGroup* EffectsGroup();

}  // namespace Content
