#pragma once
#include <cstdint>

#include "board/Mark.h"

namespace Script::Tile {

// A tile's state as a plain record, for generation and the rules.
struct TileContainer {
  bool hasMine = false;
  Mark mark = Mark::None;
  int32_t aroundMineNum = 0;
  bool hasRecoveryItem = false;
};

}  // namespace Script::Tile
