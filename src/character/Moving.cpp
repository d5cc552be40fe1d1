/*
 * Shifts the character one tile on the first step and then holds it there until Waiting takes
 * over. OnStart copies the requested direction into dc.direct, which the first OnEnterFrame tests
 * and acts on; later steps only count and refresh the stamina mark. CanMove is static, so
 * State::MoveOrDirect can ask it before this state is created.
 */
#include "character/Moving.h"

#include <stdexcept>
#include <string>

#include "board/TileUtility.h"
#include "character/Waiting.h"
#include "core/ValueManager.h"

namespace Script::Dibo {

using Tile::TileUtility;

void Moving::OnStart(DiboContainer& dc) {
  PlaySound(dc, AudioName::Move);
  dc.direct = _moveTypeMove;
  dc.ShowArrowActive();
}

std::unique_ptr<State> Moving::OnChange(DiboContainer&) {
  // IsOver needs frameCount above 10, so eleven steps run and the next OnChange returns Waiting.
  if (IsOver(KEEP_FRAME_COUNT)) return std::make_unique<Waiting>();
  return nullptr;
}

void Moving::OnEnterFrame(DiboContainer& dc) {
  // Move tests nothing itself, so the tile is checked here. This must stay ahead of the increment,
  // since IsFirstStep means frameCount is 0.
  if (IsFirstStep() && CanMove(dc.direct, dc.nowIndex, dc.rowTileNum, dc.columnTileNum)) Move(dc);
  frameCount += 1;
  SetDsvAlert(dc);
}

bool Moving::CanMove(TypeMove moveTypeMove, uint32_t nowIndex, uint32_t rowTileNum, uint32_t columnTileNum) {
  // None is answered here because RequireDirection throws on it.
  if (moveTypeMove == TypeMove::None) return false;
  // Before the scene has told the board size there is nowhere to go (and nothing to divide by).
  RequireDirection(moveTypeMove, "moveTypeMove");
  if (rowTileNum == 0 || columnTileNum == 0) return false;
  // The edges rule out targets off the board before the unsigned arithmetic: from index 2 with 5
  // tiles to a row, Up would wrap to a huge number. Inside the board, RightDown from 7 gives 7 + 5
  // + 1 = 13.
  const bool left = TileUtility::IsLeftEdge(rowTileNum, nowIndex);
  const bool right = TileUtility::IsRightEdge(rowTileNum, nowIndex);
  const bool top = TileUtility::IsUpEdge(rowTileNum, nowIndex);
  const bool bottom = TileUtility::IsDownEdge(rowTileNum, columnTileNum, nowIndex);
  uint32_t target = 0;
  switch (moveTypeMove) {
    case TypeMove::Left:
      if (left) return false;
      target = nowIndex - 1;
      break;
    case TypeMove::LeftDown:
      if (left || bottom) return false;
      target = nowIndex + rowTileNum - 1;
      break;
    case TypeMove::LeftUp:
      if (left || top) return false;
      target = nowIndex - rowTileNum - 1;
      break;
    case TypeMove::Right:
      if (right) return false;
      target = nowIndex + 1;
      break;
    case TypeMove::RightDown:
      if (right || bottom) return false;
      target = nowIndex + rowTileNum + 1;
      break;
    case TypeMove::RightUp:
      if (right || top) return false;
      target = nowIndex - rowTileNum + 1;
      break;
    case TypeMove::Down:
      if (bottom) return false;
      target = nowIndex + rowTileNum;
      break;
    case TypeMove::Up:
      if (top) return false;
      target = nowIndex - rowTileNum;
      break;
    case TypeMove::None:
      return false;
  }
  if (!ValueManager::GetTileControllers()) return false;
  return ValueManager::CanMove(target);
}

}  // namespace Script::Dibo
