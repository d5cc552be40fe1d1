/*
 * Figures for the Ex level, where mines, theme and recovery items vary with the current floor.
 */
#include "core/LevelEx.h"

#include <array>

#include "core/ValueManager.h"

namespace Script::AdventureScene::Level {

namespace {
// Entry 0 is floor 1: floor 10 reads entry 9 and gets 2 items.
constexpr std::array<uint32_t, 20> RECOVERY_ITEM_NUMS = {0, 0, 1, 0, 1, 0, 0, 1, 0, 2, 0, 1, 1, 0, 2, 0, 0, 1, 1, 0};
}

uint32_t LevelEx::GetMineNum() {
  const uint32_t floor = ValueManager::GetFloorNum();
  // Mines by floor: 22 up to 5, 24 up to 10, 26 up to 18, then 28 and 30.
  if (floor < 6) return 22;
  if (floor <= 10) return 24;
  if (floor == 19) return 28;
  if (floor == 20) return 30;
  return 26;
}
uint32_t LevelEx::GetRowTileNum() {
  return 15;
}
uint32_t LevelEx::GetColumnTileNum() {
  return 15;
}
uint32_t LevelEx::GetClearFloorNum() {
  return 20;
}
TileName LevelEx::GetTileName() {
  return ValueManager::GetFloorNum() <= 10 ? TileName::Iron : TileName::Dark;
}
uint32_t LevelEx::GetRecoveryItemNum() {
  const uint32_t floor = ValueManager::GetFloorNum();
  // The lower bound matters because floor 0 minus 1 would wrap to a huge unsigned index.
  if (floor >= 1 && floor <= RECOVERY_ITEM_NUMS.size()) return RECOVERY_ITEM_NUMS[floor - 1];
  return 1;
}
std::string LevelEx::GetLabel() {
  return "げきむず";
}

}  // namespace Script::AdventureScene::Level
