/*
 * Figures for the easy level; only the mine count depends on the current floor.
 */
#include "core/LevelEasy.h"

#include "core/ValueManager.h"

namespace Script::AdventureScene::Level {

uint32_t LevelEasy::GetMineNum() {
  const uint32_t floor = ValueManager::GetFloorNum();
  // Floors 1 and 2 get 5 mines, 3 and 4 get 6, and the last floor, 5, gets 7.
  if (floor < 3) return 5;
  if (floor == 5) return 7;
  return 6;
}
uint32_t LevelEasy::GetRowTileNum() {
  return 9;
}
uint32_t LevelEasy::GetColumnTileNum() {
  return 9;
}
uint32_t LevelEasy::GetClearFloorNum() {
  return 5;
}
TileName LevelEasy::GetTileName() {
  return TileName::Grassland;
}
uint32_t LevelEasy::GetRecoveryItemNum() {
  return 2;
}
std::string LevelEasy::GetLabel() {
  return "かんたん";
}

}  // namespace Script::AdventureScene::Level
