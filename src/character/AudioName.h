#pragma once
#include <cstdint>

namespace Script::Dibo {

// Index of a clip in the character's AudioHolderComponent.
enum class AudioName : uint32_t {
  Dig = 0,
  SetNg = 1,
  UnsetNg = 2,
  Recover = 3,  // kept in the clip list; the scene plays its own recovery sound
  Fall = 4,
  Hungry = 5,
  Spark = 6,
  Move = 7,
};

}  // namespace Script::Dibo
