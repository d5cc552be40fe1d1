#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "board/TileContainer.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace Script::AdventureScene {

// Builds one floor: start area, stairs, a hidden mine-free route of left, right and up steps
// between them, mines, neighbour counts, recovery items, and one tile object per tile, whose
// components become the value store's board.
class TileGenerator : public Engine::Component {
 public:
  // Takes the current level's size and mine count (Generate overwrites them).
  TileGenerator();

  uint32_t rowTileNum;
  uint32_t columnTileNum;
  uint32_t mineNum;
  // One template per TileName, indexed by its number; wired in the scene.
  std::vector<const Engine::Template*> tileTemplates;
  uint32_t _tileNum = 0;
  uint32_t _indexGoal = 0;
  uint32_t _indexPlayerStart = 0;
  std::array<uint32_t, 6> _safetyTilesConstantia{};
  // Route attempts the last CreateTileContainers needed, and the length of the route it kept
  // (safety tiles included).
  uint32_t _attemptNum = 0;
  uint32_t _routeLength = 0;

  // Raises std::logic_error, before anything is destroyed, for sizes below 3 x 3 or a mine
  // count that no route could leave room for.
  void Generate(uint32_t argMineNum, uint32_t argRowTileNum, uint32_t argColumnTileNum);
  uint32_t GetGoalIndex() const;
  void DestroyTileObjects();
  void GenerateTileObjects(std::vector<Tile::TileContainer>& tileContainers);
  // Sizes, mine count, goal, start and safety tiles of a new floor (Generate's steps before the
  // tiles are made); with CreateTileContainers it builds a floor without any scene object.
  void SetFloorSize(uint32_t argMineNum, uint32_t argRowTileNum, uint32_t argColumnTileNum);
  uint32_t DecideStartIndex();
  std::vector<Tile::TileContainer> CreateTileContainers();
  std::vector<uint32_t> CreateRootToGoal(uint32_t startIndex, uint32_t goalIndex);
  uint32_t DecideTargetIndex(std::vector<Tile::TileContainer>& tileContainers, uint32_t nowIndex);

  // Most mines a board of this size can hold: the shortest route climbs straight from the
  // start area to the stairs, and six tiles beyond the mines must stay spare.
  static int64_t MaxMineNum(uint32_t argRowTileNum, uint32_t argColumnTileNum);
  static void CheckFloorFits(uint32_t argMineNum, uint32_t argRowTileNum, uint32_t argColumnTileNum);
};

}  // namespace Script::AdventureScene
