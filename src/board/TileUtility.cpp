/*
 * Answers questions about a flat, row-by-row board: where its edges are, what a mark permits, and
 * whether a neighbour can be dug or toggled. A public direction check picks a direction template
 * and a rule; the template tests the edges, then applies the rule to the neighbour's index.
 * Digging works on both live tiles and plain records, so play and floor generation share the same
 * rules. In the parameters, r is the width of a row and c the number of rows.
 */
#include "board/TileUtility.h"

namespace Script::Tile {

namespace {

// Dug, Ng, Exposed and Stairs all refuse. The refusal of Dug is what keeps the generator's route
// from crossing itself.
bool MarkAllowsDig(Mark mark) {
  return mark == Mark::None || mark == Mark::Mine;
}
// Differs from the dig rule only in accepting Ng, so a tile marked Ng refuses a dig but can still
// be toggled.
bool MarkAllowsNgToggle(Mark mark) {
  return mark == Mark::None || mark == Mark::Ng || mark == Mark::Mine;
}

// Both overloads use at(), so an index outside the board throws instead of reading stray memory.
Mark MarkAt(const TileUtility::Containers& tiles, uint32_t index) {
  return tiles.at(index).mark;
}
Mark MarkAt(const TileUtility::Controllers& tiles, uint32_t index) {
  return tiles.at(index)->mark;
}

// The eight directions share their edge tests; only the rule applied to the neighbour differs.
template <class Tiles, class Rule>
bool Left(const Tiles& t, uint32_t r, uint32_t now, Rule rule) {
  // The edge test must come first, as && then skips the lookup. With a width of 5, tile 5 starts
  // row 1, and the index before it, 4, is the far end of row 0 and not a neighbour.
  return !TileUtility::IsLeftEdge(r, now) && rule(t, TileUtility::GetLeftIndex(now));
}
template <class Tiles, class Rule>
bool Right(const Tiles& t, uint32_t r, uint32_t now, Rule rule) {
  // Guards the opposite wrap: tile 4 on a width of 5 is followed by 5, which starts the next row.
  return !TileUtility::IsRightEdge(r, now) && rule(t, TileUtility::GetRightIndex(now));
}
template <class Tiles, class Rule>
bool Up(const Tiles& t, uint32_t r, uint32_t now, Rule rule) {
  return !TileUtility::IsUpEdge(r, now) && rule(t, TileUtility::GetUpIndex(now, r));
}
template <class Tiles, class Rule>
bool Down(const Tiles& t, uint32_t r, uint32_t c, uint32_t now, Rule rule) {
  // Needs the number of rows as well, because the width alone does not tell where the last row
  // begins.
  return !TileUtility::IsDownEdge(r, c, now) && rule(t, TileUtility::GetDownIndex(now, r));
}
template <class Tiles, class Rule>
bool LeftUp(const Tiles& t, uint32_t r, uint32_t now, Rule rule) {
  // A diagonal must pass both edge tests; passing one could still wrap into another row or leave
  // the board.
  return !TileUtility::IsLeftEdge(r, now) && !TileUtility::IsUpEdge(r, now) &&
         rule(t, TileUtility::GetLeftUpIndex(now, r));
}
template <class Tiles, class Rule>
bool RightUp(const Tiles& t, uint32_t r, uint32_t now, Rule rule) {
  return !TileUtility::IsRightEdge(r, now) && !TileUtility::IsUpEdge(r, now) &&
         rule(t, TileUtility::GetRightUpIndex(now, r));
}
template <class Tiles, class Rule>
bool LeftDown(const Tiles& t, uint32_t r, uint32_t c, uint32_t now, Rule rule) {
  return !TileUtility::IsLeftEdge(r, now) && !TileUtility::IsDownEdge(r, c, now) &&
         rule(t, TileUtility::GetLeftDownIndex(now, r));
}
template <class Tiles, class Rule>
bool RightDown(const Tiles& t, uint32_t r, uint32_t c, uint32_t now, Rule rule) {
  return !TileUtility::IsRightEdge(r, now) && !TileUtility::IsDownEdge(r, c, now) &&
         rule(t, TileUtility::GetRightDownIndex(now, r));
}

// Generic, so one rule serves live tiles and records; overload resolution picks the matching
// CanDigMark.
const auto DIG = [](const auto& tiles, uint32_t index) { return TileUtility::CanDigMark(tiles, index); };
// Takes live tiles only, as CanNgToggleMark has no overload for records.
const auto NG = [](const TileUtility::Controllers& tiles, uint32_t index) {
  return TileUtility::CanNgToggleMark(tiles, index);
};

}  // namespace

bool TileUtility::IsLeftEdge(uint32_t rowTileNum, uint32_t nowIndex) {
  // With a width of 5 this holds for 0, 5, 10 and so on. Index 0 is answered before the modulo.
  return nowIndex == 0 || nowIndex % rowTileNum == 0;
}
bool TileUtility::IsRightEdge(uint32_t rowTileNum, uint32_t nowIndex) {
  // With a width of 5, tile 9 gives 9 % 5 + 1 = 5 and is a right edge. The width must not be 0.
  return nowIndex % rowTileNum + 1 == rowTileNum;
}
bool TileUtility::IsUpEdge(uint32_t rowTileNum, uint32_t nowIndex) {
  // The first row is exactly the indices below the width.
  return nowIndex < rowTileNum || nowIndex == 0;
}
bool TileUtility::IsDownEdge(uint32_t rowTileNum, uint32_t columnTileNum, uint32_t nowIndex) {
  // On 5 x 4 tiles the last row starts at 20 - 5 = 15. An index past the board also counts as a
  // down edge.
  return nowIndex >= rowTileNum * columnTileNum - rowTileNum;
}

// The state tests come in pairs, for a live tile and for a record; both sides of a pair must
// compare with the same mark.
bool TileUtility::IsDug(const TileController& tile) {
  return tile.mark == Mark::Dug;
}
bool TileUtility::IsDug(const TileContainer& tile) {
  return tile.mark == Mark::Dug;
}
bool TileUtility::IsNg(const TileController& tile) {
  return tile.mark == Mark::Ng;
}
bool TileUtility::IsNg(const TileContainer& tile) {
  return tile.mark == Mark::Ng;
}
bool TileUtility::IsExposed(const TileController& tile) {
  return tile.mark == Mark::Exposed;
}
bool TileUtility::IsExposed(const TileContainer& tile) {
  return tile.mark == Mark::Exposed;
}
bool TileUtility::IsStairs(const TileController& tile) {
  return tile.mark == Mark::Stairs;
}
bool TileUtility::IsStairs(const TileContainer& tile) {
  return tile.mark == Mark::Stairs;
}

// Judges the target tile itself and does no edge test. A caller that works out a neighbour's index
// must check the edges first, as the generator does.
bool TileUtility::CanDigMark(const Containers& tiles, uint32_t targetIndex) {
  return MarkAllowsDig(MarkAt(tiles, targetIndex));
}
bool TileUtility::CanDigMark(const Controllers& tiles, uint32_t targetIndex) {
  return MarkAllowsDig(MarkAt(tiles, targetIndex));
}
bool TileUtility::CanNgToggleMark(const Controllers& tileControllers, uint32_t targetIndex) {
  return MarkAllowsNgToggle(MarkAt(tileControllers, targetIndex));
}

// In the direction checks, now is the tile stood on and the answer is about its neighbour. At an
// edge the answer is false, not an error.
bool TileUtility::CanDigLeft(const Controllers& t, uint32_t r, uint32_t now) {
  return Left(t, r, now, DIG);
}
bool TileUtility::CanDigLeft(const Containers& t, uint32_t r, uint32_t now) {
  return Left(t, r, now, DIG);
}
bool TileUtility::CanDigRight(const Controllers& t, uint32_t r, uint32_t now) {
  return Right(t, r, now, DIG);
}
bool TileUtility::CanDigRight(const Containers& t, uint32_t r, uint32_t now) {
  return Right(t, r, now, DIG);
}
bool TileUtility::CanDigUp(const Controllers& t, uint32_t r, uint32_t now) {
  return Up(t, r, now, DIG);
}
bool TileUtility::CanDigUp(const Containers& t, uint32_t r, uint32_t now) {
  return Up(t, r, now, DIG);
}
// The downward checks take c too; the order is width, rows, then tile, and a swap would compile
// unnoticed as all three are uint32_t.
bool TileUtility::CanDigDown(const Controllers& t, uint32_t r, uint32_t c, uint32_t now) {
  return Down(t, r, c, now, DIG);
}
bool TileUtility::CanDigDown(const Containers& t, uint32_t r, uint32_t c, uint32_t now) {
  return Down(t, r, c, now, DIG);
}
bool TileUtility::CanDigLeftUp(const Controllers& t, uint32_t r, uint32_t now) {
  return LeftUp(t, r, now, DIG);
}
bool TileUtility::CanDigLeftUp(const Containers& t, uint32_t r, uint32_t now) {
  return LeftUp(t, r, now, DIG);
}
bool TileUtility::CanDigRightUp(const Controllers& t, uint32_t r, uint32_t now) {
  return RightUp(t, r, now, DIG);
}
bool TileUtility::CanDigRightUp(const Containers& t, uint32_t r, uint32_t now) {
  return RightUp(t, r, now, DIG);
}
bool TileUtility::CanDigLeftDown(const Controllers& t, uint32_t r, uint32_t c, uint32_t now) {
  return LeftDown(t, r, c, now, DIG);
}
bool TileUtility::CanDigLeftDown(const Containers& t, uint32_t r, uint32_t c, uint32_t now) {
  return LeftDown(t, r, c, now, DIG);
}
bool TileUtility::CanDigRightDown(const Controllers& t, uint32_t r, uint32_t c, uint32_t now) {
  return RightDown(t, r, c, now, DIG);
}
bool TileUtility::CanDigRightDown(const Containers& t, uint32_t r, uint32_t c, uint32_t now) {
  return RightDown(t, r, c, now, DIG);
}

// These use the same edge tests as digging, so the two families can differ only in which marks
// they accept.
bool TileUtility::CanNgToggleLeft(const Controllers& t, uint32_t r, uint32_t now) {
  return Left(t, r, now, NG);
}
bool TileUtility::CanNgToggleRight(const Controllers& t, uint32_t r, uint32_t now) {
  return Right(t, r, now, NG);
}
bool TileUtility::CanNgToggleUp(const Controllers& t, uint32_t r, uint32_t now) {
  return Up(t, r, now, NG);
}
bool TileUtility::CanNgToggleDown(const Controllers& t, uint32_t r, uint32_t c, uint32_t now) {
  return Down(t, r, c, now, NG);
}
bool TileUtility::CanNgToggleLeftUp(const Controllers& t, uint32_t r, uint32_t now) {
  return LeftUp(t, r, now, NG);
}
bool TileUtility::CanNgToggleRightUp(const Controllers& t, uint32_t r, uint32_t now) {
  return RightUp(t, r, now, NG);
}
bool TileUtility::CanNgToggleLeftDown(const Controllers& t, uint32_t r, uint32_t c, uint32_t now) {
  return LeftDown(t, r, c, now, NG);
}
bool TileUtility::CanNgToggleRightDown(const Controllers& t, uint32_t r, uint32_t c, uint32_t now) {
  return RightDown(t, r, c, now, NG);
}

// Copies the mine, mark and count by value, so later changes to the record do not reach the tile.
// hasRecoveryItem keeps its default, false.
TileContainer TileUtility::TileControllerToContainer(const TileController& tileController) {
  TileContainer container;
  container.hasMine = tileController.hasMine;
  container.mark = tileController.mark;
  container.aroundMineNum = tileController.aroundMineNum;
  return container;
}

TileUtility::Containers TileUtility::TileControllerToContainer(const Controllers& tileControllers) {
  Containers containers;
  containers.reserve(tileControllers.size());
  // Keeps the order, so an index means the same tile in both lists. Each pointer is dereferenced
  // and must not be null.
  for (const auto* tile : tileControllers) containers.push_back(TileControllerToContainer(*tile));
  return containers;
}

// Counts mines on the up to eight tiles around index. The tile itself is left out, so a mine does
// not count itself.
uint32_t TileUtility::GetAroundMineNum(const Containers& tileContainers, uint32_t index, uint32_t rowTileNum,
                                       uint32_t columnTileNum) {
  const uint32_t r = rowTileNum;
  // The four edge flags are worked out once, since the diagonals below combine them in pairs.
  const bool left = IsLeftEdge(r, index);
  const bool right = IsRightEdge(r, index);
  const bool up = IsUpEdge(r, index);
  const bool down = IsDownEdge(r, columnTileNum, index);
  uint32_t count = 0;
  auto add = [&](uint32_t i) { count += tileContainers.at(i).hasMine ? 1 : 0; };
  // Each neighbour is added only if its edges allow it. For the corner tile 0 on a width of 5,
  // left and up are set, so only tiles 1, 5 and 6 are looked at.
  if (!left) add(GetLeftIndex(index));
  if (!right) add(GetRightIndex(index));
  if (!up) add(GetUpIndex(index, r));
  if (!down) add(GetDownIndex(index, r));
  if (!left && !up) add(GetLeftUpIndex(index, r));
  if (!right && !up) add(GetRightUpIndex(index, r));
  if (!left && !down) add(GetLeftDownIndex(index, r));
  if (!right && !down) add(GetRightDownIndex(index, r));
  return count;
}

}  // namespace Script::Tile
