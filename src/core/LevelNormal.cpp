/*
 * Supplies the Normal level's numbers: a constant 11 by 11 board and 10 floors, the rest computed
 * from ValueManager's current floor on each call.
 */
#include "core/LevelNormal.h"

#include "core/ValueManager.h"

namespace Script::AdventureScene::Level {

uint32_t LevelNormal::GetMineNum() {
  const uint32_t floor = ValueManager::GetFloorNum();
  if (floor < 3) return 12;
  if (floor < 6) return 13;
  if (floor == 9 || floor == 10) return 16;
  // Floors 6 to 8 land here, and any above 10.
  return 14;
}
uint32_t LevelNormal::GetRowTileNum() {
  return 11;
}
uint32_t LevelNormal::GetColumnTileNum() {
  return 11;
}
uint32_t LevelNormal::GetClearFloorNum() {
  return 10;
}
TileName LevelNormal::GetTileName() {
  return ValueManager::GetFloorNum() <= 5 ? TileName::Snow : TileName::Ice;
}
uint32_t LevelNormal::GetRecoveryItemNum() {
  // Floors 3, 6 and 9 give 2.
  return ValueManager::GetFloorNum() % 3 == 0 ? 2 : 1;
}
std::string LevelNormal::GetLabel() {
  return "ふつう";
}

}  // namespace Script::AdventureScene::Level
