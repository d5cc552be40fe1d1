#pragma once
#include <cstdint>

namespace Script::Tile {

// The visible state of a tile.
enum class Mark : int32_t {
  None = 0,
  Dug = 1,
  Ng = 2,
  Mine = 3,
  Exposed = 4,
  Stairs = 5,
};

}  // namespace Script::Tile
