#pragma once
#include <cstdint>

namespace Script::AdventureScene {

// Indices into the scene's AudioHolderComponent.
enum class AudioName : uint32_t {
  BgmDig = 0,
  ToNext = 1,
  GameOverFell = 2,
  Decide = 3,
  Recover = 4,
};

}  // namespace Script::AdventureScene
