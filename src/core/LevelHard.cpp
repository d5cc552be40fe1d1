/*
 * Supplies the Hard level's numbers: a constant 13 by 13 board and 15 floors, with mines, tile
 * theme and recovery items worked out afresh from the floor ValueManager holds at each call.
 */
#include "core/LevelHard.h"

#include <array>

#include "core/ValueManager.h"

namespace Script::AdventureScene::Level {

namespace {
constexpr std::array<uint32_t, 15> RECOVERY_ITEM_NUMS = {0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 0};
}

uint32_t LevelHard::GetMineNum() {
  const uint32_t floor = ValueManager::GetFloorNum();
  if (floor < 6) return 20;
  if (floor <= 10) return 22;
  if (floor == 14) return 24;
  if (floor == 15) return 25;
  // Floors 11 to 13 end here, as does anything above 15.
  return 23;
}
uint32_t LevelHard::GetRowTileNum() {
  return 13;
}
uint32_t LevelHard::GetColumnTileNum() {
  return 13;
}
uint32_t LevelHard::GetClearFloorNum() {
  return 15;
}
TileName LevelHard::GetTileName() {
  return ValueManager::GetFloorNum() <= 10 ? TileName::Sea : TileName::Sand;
}
uint32_t LevelHard::GetRecoveryItemNum() {
  const uint32_t floor = ValueManager::GetFloorNum();
  // Entry 0 belongs to floor 1, so floor 4 reads entry 3 and gets 2.
  if (floor >= 1 && floor <= RECOVERY_ITEM_NUMS.size()) return RECOVERY_ITEM_NUMS[floor - 1];
  return 1;
}
std::string LevelHard::GetLabel() {
  return "むずい";
}

}  // namespace Script::AdventureScene::Level
