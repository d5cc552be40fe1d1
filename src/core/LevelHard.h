#pragma once
#include <cstdint>
#include <string>

#include "core/TileName.h"

namespace Script::AdventureScene::Level {

// The Hard level's table; floor-dependent values answer for the value store's current floor.
struct LevelHard {
  static uint32_t GetMineNum();
  static uint32_t GetRowTileNum();
  static uint32_t GetColumnTileNum();
  static uint32_t GetClearFloorNum();
  static TileName GetTileName();
  static uint32_t GetRecoveryItemNum();
  static std::string GetLabel();
};

}  // namespace Script::AdventureScene::Level
