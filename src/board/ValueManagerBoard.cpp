// The value store's board operations. They live with the board so that core needs nothing from
// this folder; anything that has tiles links this library anyway.
#include <stdexcept>

#include "board/TileController.h"
#include "core/ValueManager.h"

namespace Script {

using Tile::Mark;

// All board operations here go through this check, so a call made before a board exists raises
// std::logic_error, and at() rejects an index past the end.
Tile::TileController& ValueManager::TileAt(uint32_t index) {
  if (!_tileControllers) throw std::logic_error("there is no board");
  return *_tileControllers->at(index);
}

void ValueManager::DigTiles(uint32_t index) {
  auto& tile = TileAt(index);
  // A mine tile gets Mark::Mine and returns early, so only mine-free digs raise the invade count.
  // The old mark is not tested: digging the same tile twice would count twice.
  if (tile.hasMine) {
    tile.mark = Mark::Mine;
    return;
  }
  tile.mark = Mark::Dug;
  IncreaseInvadeNum();
}

bool ValueManager::NgToggleTile(uint32_t index) {
  auto& tile = TileAt(index);
  switch (tile.mark) {
    case Mark::None:
      tile.mark = Mark::Ng;
      return true;
    case Mark::Ng:
      tile.mark = Mark::None;
      return false;
    default:
      throw std::logic_error("");
  }
}

void ValueManager::ExposeHale(uint32_t index) {
  auto& tile = TileAt(index);
  if (tile.hasMine) tile.mark = Mark::Exposed;
}

// A mine that was dug carries Mark::Mine, so it does not count as walkable.
bool ValueManager::CanMove(uint32_t index) {
  const Mark mark = TileAt(index).mark;
  return mark == Mark::Dug || mark == Mark::Stairs;
}

// Looks at the mine itself and not at the mark, so an undug mine also answers true.
bool ValueManager::IsFall(uint32_t index) {
  return TileAt(index).hasMine;
}
bool ValueManager::HasRecoveryItem(uint32_t index) {
  return TileAt(index).hasRecoveryItem;
}
void ValueManager::SetHasRecoveryItem(uint32_t index, bool value) {
  TileAt(index).hasRecoveryItem = value;
}
int32_t ValueManager::GetAroundMineNum(uint32_t index) {
  return TileAt(index).aroundMineNum;
}

}  // namespace Script
