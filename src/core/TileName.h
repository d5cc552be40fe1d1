#pragma once
#include <cstdint>

namespace Script::AdventureScene {

// Tile theme of a floor; its number indexes the board generator's tile templates.
enum class TileName : int32_t {
  Grassland = 0,
  Snow = 1,
  Ice = 2,
  Sea = 3,
  Sand = 4,
  Iron = 5,
  Dark = 6,
};

inline constexpr int32_t TILE_NAME_COUNT = 7;

}  // namespace Script::AdventureScene
