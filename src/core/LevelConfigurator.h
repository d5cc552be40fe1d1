#pragma once
#include <cstdint>
#include <string>

#include "core/TileName.h"

namespace Script::AdventureScene {

// The level table for the value store's current level and floor. A stored level outside
// Easy..Ex raises std::out_of_range naming "modeSelect".
struct LevelConfigurator {
  static uint32_t GetMineNum();
  static uint32_t GetRowTileNum();
  static uint32_t GetColumnTileNum();
  static uint32_t GetClearFloorNum();
  static TileName GetTileName();
  static uint32_t GetRecoveryItemNum();
  static std::string GetLabel();
};

}  // namespace Script::AdventureScene
