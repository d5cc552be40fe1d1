/*
 * Builds a floor in two stages: first as plain records, then as scene objects. SetFloorSize fixes
 * the size and the special indices, CreateTileContainers draws a route and places mines and items
 * around it, and GenerateTileObjects copies the records into new tiles and hands them to the value
 * store. Tiles are numbered row by row from the top; rowTileNum is the width of a row and
 * columnTileNum the number of rows. Later stages depend on the sizes set earlier and throw if they
 * do not match.
 */
#include "board/TileGenerator.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/TileController.h"
#include "board/TileUtility.h"
#include "core/GameDefine.h"
#include "core/LevelConfigurator.h"
#include "core/ValueManager.h"
#include "presentation/Utility.h"

namespace Script::AdventureScene {

using Tile::Mark;
using Tile::TileContainer;
using Tile::TileController;
using Tile::TileUtility;

namespace {
constexpr uint32_t SAFETY_TILE_NUM = 6;
constexpr uint32_t MIN_BOARD_SIDE = 3;
}  // namespace

// _tileNum stays 0 here, so SetFloorSize must still run before CreateTileContainers.
TileGenerator::TileGenerator()
    : rowTileNum(LevelConfigurator::GetRowTileNum()),
      columnTileNum(LevelConfigurator::GetColumnTileNum()),
      mineNum(LevelConfigurator::GetMineNum()) {}

int64_t TileGenerator::MaxMineNum(uint32_t argRowTileNum, uint32_t argColumnTileNum) {
  const int64_t tileNum = int64_t{argRowTileNum} * argColumnTileNum;
  const int64_t shortestWalk = int64_t{argColumnTileNum} - 2;
  // Subtracts the six safety tiles, the six spare ones and the climb. A 5 x 5 board gives 25 - 12
  // - 3 = 10. Signed 64-bit arithmetic lets small boards go negative instead of wrapping: 3 x 3
  // gives -4.
  return tileNum - 2 * int64_t{SAFETY_TILE_NUM} - shortestWalk;
}

void TileGenerator::CheckFloorFits(uint32_t argMineNum, uint32_t argRowTileNum, uint32_t argColumnTileNum) {
  const std::string floor = std::to_string(argRowTileNum) + " x " + std::to_string(argColumnTileNum) + " board";
  // The start area needs a tile on each side of the start and a row above it below the stairs.
  if (argRowTileNum < MIN_BOARD_SIDE || argColumnTileNum < MIN_BOARD_SIDE)
    throw std::logic_error("a " + floor + " is too small: both sides must be at least 3");
  const int64_t most = MaxMineNum(argRowTileNum, argColumnTileNum);
  // A negative limit rejects even zero mines, since the count is compared as a signed number.
  if (int64_t{argMineNum} > most) {
    const std::string room = most < 0 ? "it has no room for a route" : "at most " + std::to_string(most);
    throw std::logic_error(std::to_string(argMineNum) + " mines cannot fit on a " + floor + ": " + room);
  }
}

void TileGenerator::Generate(uint32_t argMineNum, uint32_t argRowTileNum, uint32_t argColumnTileNum) {
  CheckFloorFits(argMineNum, argRowTileNum, argColumnTileNum);
  DestroyTileObjects();
  // Must come after the old tiles are destroyed and before the records are made, which rely on the
  // indices set here.
  SetFloorSize(argMineNum, argRowTileNum, argColumnTileNum);
  auto tiles = CreateTileContainers();
  GenerateTileObjects(tiles);
}

void TileGenerator::SetFloorSize(uint32_t argMineNum, uint32_t argRowTileNum, uint32_t argColumnTileNum) {
  CheckFloorFits(argMineNum, argRowTileNum, argColumnTileNum);
  _tileNum = argRowTileNum * argColumnTileNum;
  _indexGoal = argRowTileNum / 2;
  columnTileNum = argColumnTileNum;
  mineNum = argMineNum;
  rowTileNum = argRowTileNum;
  // On a 5 x 5 board the goal is 2, in the middle of the top row, and the start is 25 - 2 - 1 =
  // 22, in the bottom row.
  _indexPlayerStart = _tileNum - argRowTileNum / 2 - 1;

  const uint32_t s = _indexPlayerStart;
  const uint32_t r = argRowTileNum;
  // The start, its left and right neighbours and the three tiles above them; 16, 17, 18, 21, 22
  // and 23 on a 5 x 5 board. The minimum width of 3 keeps s - 1 and s + 1 in the bottom row.
  _safetyTilesConstantia = {s - r - 1, s - r, s - r + 1, s - 1, s, s + 1};
}

uint32_t TileGenerator::GetGoalIndex() const {
  return _indexGoal;
}

void TileGenerator::DestroyTileObjects() {
  const auto* board = ValueManager::GetTileControllers();
  if (!board) return;
  // Take the board out first: destroying a tile may drop it from the store at once.
  const std::vector<TileController*> tiles = *board;
  ValueManager::SetTileControllers(std::nullopt);
  if (tiles.empty()) return;
  // One pass, so the scene removes the whole floor in one sweep instead of one tile at a time.
  Engine::Scene& scene = tiles.front()->gameObject().GetScene();
  // The captured references stay valid only if the pass runs before this method returns.
  scene.RunAsPass([&] {
    for (auto* tile : tiles) tile->gameObject().GetScene().Destroy(tile->gameObject());
  });
}

uint32_t TileGenerator::DecideStartIndex() {
  const uint32_t s = _indexPlayerStart;
  const uint32_t r = rowTileNum;
  // The walk begins on one of the three upper safety tiles, so its first step already leaves that
  // area.
  return TileUtility::Shuffle(std::vector<uint32_t>{s - r - 1, s - r, s - r + 1}).front();
}

std::vector<uint32_t> TileGenerator::CreateRootToGoal(uint32_t startIndex, uint32_t goalIndex) {
  // Marks on this throwaway board stop the walk from entering a tile twice, so the route holds no
  // duplicates and its size equals the number of tiles it covers.
  std::vector<TileContainer> scratch(_tileNum);
  std::vector<uint32_t> route;
  route.reserve(SAFETY_TILE_NUM + _tileNum);
  for (uint32_t t : _safetyTilesConstantia) {
    scratch.at(t).mark = Mark::Dug;
    route.push_back(t);
  }
  // startIndex is not added here because it is already among the safety tiles. goalIndex only ends
  // the loop; the steering uses _indexGoal, so the two must be equal.
  uint32_t now = startIndex;
  while (now != goalIndex) {
    now = DecideTargetIndex(scratch, now);
    route.push_back(now);
    scratch.at(now).mark = Mark::Dug;
  }
  return route;
}

uint32_t TileGenerator::DecideTargetIndex(std::vector<TileContainer>& tileContainers, uint32_t nowIndex) {
  const uint32_t r = rowTileNum;
  // Below the top row the next step is drawn at random from left, up and right. The walk never
  // goes down, so the tile above is still undug and options cannot be empty for a route built by
  // CreateRootToGoal.
  if (nowIndex >= r) {
    std::vector<uint32_t> options;
    options.reserve(3);
    if (!TileUtility::IsLeftEdge(r, nowIndex) && TileUtility::CanDigMark(tileContainers, nowIndex - 1))
      options.push_back(nowIndex - 1);
    if (TileUtility::CanDigMark(tileContainers, nowIndex - r)) options.push_back(nowIndex - r);
    if (!TileUtility::IsRightEdge(r, nowIndex) && TileUtility::CanDigMark(tileContainers, nowIndex + 1))
      options.push_back(nowIndex + 1);
    return TileUtility::Shuffle(options).front();
  }
  // In the top row the walk heads straight for the stairs. The throw is reached only if the
  // current tile is already the goal, which CreateRootToGoal's loop condition rules out.
  if (_indexGoal > nowIndex) return nowIndex + 1;
  if (_indexGoal < nowIndex) return nowIndex - 1;
  throw std::logic_error("ゴール済み");
}

std::vector<TileContainer> TileGenerator::CreateTileContainers() {
  CheckFloorFits(mineNum, rowTileNum, columnTileNum);
  // Catches a size field changed without going through SetFloorSize, which would leave the goal
  // and safety indices stale.
  if (_tileNum != rowTileNum * columnTileNum) throw std::logic_error("the floor size was not set");

  std::vector<TileContainer> tiles(_tileNum);
  std::vector<uint32_t> route;
  _attemptNum = 0;
  // Signed on purpose: a long route makes the spare count negative.
  auto spare = [&] { return static_cast<int32_t>(_tileNum) - 6 - static_cast<int32_t>(route.size()); };
  // Redraws the route until the mines fit beside it with six tiles to spare. On a 5 x 5 board with
  // 10 mines, a route of 9 tiles leaves 25 - 6 - 9 = 10 and is kept, while one of 10 tiles leaves
  // 9 and is drawn again. CheckFloorFits has made sure that a short enough route exists.
  do {
    ++_attemptNum;
    const uint32_t start = DecideStartIndex();
    route = CreateRootToGoal(start, _indexGoal);
  } while (!(spare() >= static_cast<int32_t>(mineNum)));
  _routeLength = static_cast<uint32_t>(route.size());

  // These marks are temporary: they keep mines off the route and are cleared below.
  for (uint32_t index : route) tiles[index].mark = Mark::Dug;

  std::vector<uint32_t> candidates;
  candidates.reserve(_tileNum);
  for (uint32_t i = 0; i < _tileNum; ++i)
    if (tiles[i].mark != Mark::Dug) candidates.push_back(i);
  const auto mineIndices = TileUtility::Shuffle(candidates);
  // The accepted route leaves at least mineNum + 6 candidates, so k stays within the list.
  for (uint32_t k = 0; k < mineNum; ++k) tiles[mineIndices[k]].hasMine = true;

  for (uint32_t i = 0; i < _tileNum; ++i)
    tiles[i].aroundMineNum = static_cast<int32_t>(TileUtility::GetAroundMineNum(tiles, i, rowTileNum, columnTileNum));

  std::vector<uint32_t> free;
  free.reserve(_tileNum);
  for (uint32_t i = 0; i < _tileNum; ++i)
    if (!tiles[i].hasMine) free.push_back(i);
  // Route tiles may get items too; only mines, the stairs and the safety tiles are excluded.
  const auto itemIndices = Utility::Shuffle(free);
  auto isSafety = [&](uint32_t index) {
    return std::find(_safetyTilesConstantia.begin(), _safetyTilesConstantia.end(), index) !=
           _safetyTilesConstantia.end();
  };
  const uint32_t itemNum = LevelConfigurator::GetRecoveryItemNum();
  // scan moves only forward through the shuffled list, so no tile gets two items. If the list runs
  // out, the floor simply has fewer items.
  size_t scan = 0;
  for (uint32_t item = 0; item < itemNum; ++item) {
    while (scan < itemIndices.size() && (itemIndices[scan] == _indexGoal || isSafety(itemIndices[scan]))) ++scan;
    if (scan == itemIndices.size()) break;
    tiles[itemIndices[scan]].hasRecoveryItem = true;
    ++scan;
  }

  // Wipes the route so that it stays hidden. The start area and stairs must be marked after this,
  // or they would be wiped as well.
  for (auto& tile : tiles)
    if (!tile.hasMine) tile.mark = Mark::None;
  for (uint32_t t : _safetyTilesConstantia) tiles[t].mark = Mark::Dug;
  tiles[_indexGoal].mark = Mark::Stairs;
  return tiles;
}

void TileGenerator::GenerateTileObjects(std::vector<TileContainer>& tileContainers) {
  const TileName name = LevelConfigurator::GetTileName();
  // at() throws for a theme number beyond the list; a null entry is reported separately below.
  const Engine::Template* tileTemplate = tileTemplates.at(static_cast<size_t>(name));
  if (!tileTemplate) throw std::logic_error("no tile template for theme " + std::to_string(static_cast<int>(name)));
  if (tileContainers.size() != size_t{rowTileNum} * columnTileNum)
    throw std::logic_error("the tiles do not match the floor size");

  Engine::Scene& scene = gameObject().GetScene();
  std::vector<TileController*> board;
  board.reserve(tileContainers.size());
  // Creates tiles row by row, so position c in board matches record c. Row i lies at a negative y,
  // which puts row 0 at the top.
  for (uint32_t i = 0; i < columnTileNum; ++i) {
    for (uint32_t j = 0; j < rowTileNum; ++j) {
      const Engine::Vec3 position{static_cast<float>(j * GameDefine::SPRITE_WIDTH),
                                  -static_cast<float>(i * GameDefine::SPRITE_HEIGHT), 0.0f};
      Engine::GameObject& tileObject = scene.Instantiate(*tileTemplate, position);
      auto* tile = tileObject.GetComponent<TileController>();
      if (!tile) throw std::logic_error("tile template \"" + tileTemplate->name + "\" has no TileController");
      board.push_back(tile);
    }
  }
  for (uint32_t c = 0; c < board.size(); ++c) {
    const TileContainer& source = tileContainers[c];
    TileController& tile = *board[c];
    tile.hasMine = source.hasMine;
    tile.mark = source.mark;
    tile.aroundMineNum = source.aroundMineNum;
    tile.hasRecoveryItem = source.hasRecoveryItem;
    // Must equal the tile's position in board, because the destructor passes it to the store.
    tile._boardIndex = c;
  }
  // The store gets the board only after each tile has its state, so it does not receive
  // half-filled tiles.
  ValueManager::SetTileControllers(std::move(board));
}

}  // namespace Script::AdventureScene
