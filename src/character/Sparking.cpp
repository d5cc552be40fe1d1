/*
 * Pays for the spark, lights the sprites around the character and exposes the neighbouring tiles,
 * all in OnStart; the steps after that only count and refresh the low-stamina mark. The sprites
 * stay lit until OnEnd, which StateController calls before Waiting starts.
 */
#include "character/Sparking.h"

#include <stdexcept>

#include "board/TileUtility.h"
#include "character/Waiting.h"
#include "core/ValueManager.h"

namespace Script::Dibo {

using Tile::TileUtility;

namespace {
std::vector<Engine::Sprite*>& SparkSprites(DiboContainer& dc) {
  // The indices used below are fixed at 0 to 7, so a list of another length is refused before a
  // sprite is touched.
  if (!dc.sparkSpriteList || dc.sparkSpriteList->size() != Sparking::SPARK_SPRITE_NUM)
    throw std::logic_error("the character needs eight spark sprites");
  return *dc.sparkSpriteList;
}

void SetShown(std::vector<Engine::Sprite*>& sprites, std::initializer_list<size_t> indices, bool shown) {
  for (size_t i : indices) {
    Engine::Sprite* sprite = sprites.at(i);
    if (!sprite) throw std::logic_error("the character has a spark sprite missing");
    sprite->enabled = shown;
  }
}
}  // namespace

void Sparking::OnStart(DiboContainer& dc) {
  dc.DisableArrowActiveSprite();
  dc.DisableArrowSelectSprite();
  SetBodyStateType(dc, StateType::Sparking);
  PlaySound(dc, AudioName::Spark);
  // No stamina test: a spark below its cost leaves the DSV at 0 or less, and Waiting turns that
  // into hunger once the spark is over.
  ValueManager::DecreaseDsvBySpark();
  ShowEffect(dc);
  ExposeHole(dc);
}

void Sparking::OnEnd(DiboContainer& dc) {
  SetShown(SparkSprites(dc), {0, 1, 2, 3, 4, 5, 6, 7}, false);
}

std::unique_ptr<State> Sparking::OnChange(DiboContainer&) {
  // Frame counts 0 to 50 each get a step, so the flash lasts 51 fixed steps.
  if (IsOver(KEEP_FRAME_COUNT)) return std::make_unique<Waiting>();
  return nullptr;
}

void Sparking::OnEnterFrame(DiboContainer& dc) {
  frameCount += 1;
  SetDsvAlert(dc);
}

void Sparking::ShowEffect(DiboContainer& dc) {
  auto& sprites = SparkSprites(dc);
  const uint32_t r = dc.rowTileNum;
  const uint32_t n = dc.nowIndex;
  if (r == 0 || dc.columnTileNum == 0) {
    // No board size yet: no neighbour is known to lie on the board.
    SetShown(sprites, {0, 1, 2, 3, 4, 5, 6, 7}, false);
    return;
  }
  // Start with all eight and take away those past an edge. In the top left corner 0, 3, 5 and then
  // 0, 1, 2 go out, which leaves 4, 6 and 7: right, down and right-down.
  SetShown(sprites, {0, 1, 2, 3, 4, 5, 6, 7}, true);
  if (TileUtility::IsLeftEdge(r, n))
    SetShown(sprites, {0, 3, 5}, false);
  else if (TileUtility::IsRightEdge(r, n))
    SetShown(sprites, {2, 4, 7}, false);
  if (TileUtility::IsUpEdge(r, n))
    SetShown(sprites, {0, 1, 2}, false);
  else if (TileUtility::IsDownEdge(r, dc.columnTileNum, n))
    SetShown(sprites, {5, 6, 7}, false);
}

void Sparking::ExposeHole(DiboContainer& dc) {
  const uint32_t r = dc.rowTileNum;
  const uint32_t c = dc.columnTileNum;
  const uint32_t n = dc.nowIndex;
  if (r == 0 || c == 0 || !ValueManager::GetTileControllers()) return;
  const bool top = TileUtility::IsUpEdge(r, n);
  const bool bottom = TileUtility::IsDownEdge(r, c, n);
  // With r = 5 and n = 7, away from the edges, the calls cover 6, 1, 11, then 8, 3, 13, then 2 and
  // 12. Without the edge tests, n - 1 at the left edge would name the last tile of the row above.
  if (!TileUtility::IsLeftEdge(r, n)) {
    ValueManager::ExposeHale(n - 1);
    if (!top) ValueManager::ExposeHale(n - r - 1);
    if (!bottom) ValueManager::ExposeHale(n + r - 1);
  }
  if (!TileUtility::IsRightEdge(r, n)) {
    ValueManager::ExposeHale(n + 1);
    if (!top) ValueManager::ExposeHale(n - r + 1);
    if (!bottom) ValueManager::ExposeHale(n + r + 1);
  }
  if (!top) ValueManager::ExposeHale(n - r);
  if (!bottom) ValueManager::ExposeHale(n + r);
}

}  // namespace Script::Dibo
