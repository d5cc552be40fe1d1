#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/TileContainer.h"
#include "board/TileController.h"
#include "platform/Random.h"

namespace Script::Tile {

// Grid arithmetic and the dig/flag rules shared by the generator and the character. Boards are
// row-major from the top-left; all index arithmetic is unsigned 32-bit. Neighbour functions do
// not test the edges: callers test them first.
struct TileUtility {
  using Controllers = std::vector<TileController*>;
  using Containers = std::vector<TileContainer>;

  static uint32_t GetLeftIndex(uint32_t nowIndex) { return nowIndex - 1; }
  static uint32_t GetRightIndex(uint32_t nowIndex) { return nowIndex + 1; }
  static uint32_t GetUpIndex(uint32_t nowIndex, uint32_t rowTileNum) { return nowIndex - rowTileNum; }
  static uint32_t GetDownIndex(uint32_t nowIndex, uint32_t rowTileNum) { return nowIndex + rowTileNum; }
  static uint32_t GetLeftUpIndex(uint32_t nowIndex, uint32_t rowTileNum) { return nowIndex - rowTileNum - 1; }
  static uint32_t GetRightUpIndex(uint32_t nowIndex, uint32_t rowTileNum) { return nowIndex - rowTileNum + 1; }
  static uint32_t GetLeftDownIndex(uint32_t nowIndex, uint32_t rowTileNum) { return nowIndex + rowTileNum - 1; }
  static uint32_t GetRightDownIndex(uint32_t nowIndex, uint32_t rowTileNum) { return nowIndex + rowTileNum + 1; }

  static bool IsLeftEdge(uint32_t rowTileNum, uint32_t nowIndex);
  static bool IsRightEdge(uint32_t rowTileNum, uint32_t nowIndex);
  static bool IsUpEdge(uint32_t rowTileNum, uint32_t nowIndex);
  static bool IsDownEdge(uint32_t rowTileNum, uint32_t columnTileNum, uint32_t nowIndex);

  static bool IsDug(const TileController& tile);
  static bool IsDug(const TileContainer& tile);
  static bool IsNg(const TileController& tile);
  static bool IsNg(const TileContainer& tile);
  static bool IsExposed(const TileController& tile);
  static bool IsExposed(const TileContainer& tile);
  static bool IsStairs(const TileController& tile);
  static bool IsStairs(const TileContainer& tile);

  // None or Mine (the rule does not look at hasMine).
  static bool CanDigMark(const Containers& tiles, uint32_t targetIndex);
  static bool CanDigMark(const Controllers& tiles, uint32_t targetIndex);
  // None, Ng or Mine.
  static bool CanNgToggleMark(const Controllers& tileControllers, uint32_t targetIndex);

  static bool CanDigLeft(const Controllers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanDigLeft(const Containers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanDigRight(const Controllers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanDigRight(const Containers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanDigUp(const Controllers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanDigUp(const Containers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanDigDown(const Controllers& tiles, uint32_t rowTileNum, uint32_t columnTileNum, uint32_t nowIndex);
  static bool CanDigDown(const Containers& tiles, uint32_t rowTileNum, uint32_t columnTileNum, uint32_t nowIndex);
  static bool CanDigLeftUp(const Controllers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanDigLeftUp(const Containers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanDigRightUp(const Controllers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanDigRightUp(const Containers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanDigLeftDown(const Controllers& tiles, uint32_t rowTileNum, uint32_t columnTileNum, uint32_t nowIndex);
  static bool CanDigLeftDown(const Containers& tiles, uint32_t rowTileNum, uint32_t columnTileNum, uint32_t nowIndex);
  static bool CanDigRightDown(const Controllers& tiles, uint32_t rowTileNum, uint32_t columnTileNum, uint32_t nowIndex);
  static bool CanDigRightDown(const Containers& tiles, uint32_t rowTileNum, uint32_t columnTileNum, uint32_t nowIndex);

  static bool CanNgToggleLeft(const Controllers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanNgToggleRight(const Controllers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanNgToggleUp(const Controllers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanNgToggleDown(const Controllers& tiles, uint32_t rowTileNum, uint32_t columnTileNum, uint32_t nowIndex);
  static bool CanNgToggleLeftUp(const Controllers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanNgToggleRightUp(const Controllers& tiles, uint32_t rowTileNum, uint32_t nowIndex);
  static bool CanNgToggleLeftDown(const Controllers& tiles, uint32_t rowTileNum, uint32_t columnTileNum,
                                  uint32_t nowIndex);
  static bool CanNgToggleRightDown(const Controllers& tiles, uint32_t rowTileNum, uint32_t columnTileNum,
                                   uint32_t nowIndex);

  static TileContainer TileControllerToContainer(const TileController& tileController);
  static Containers TileControllerToContainer(const Controllers& tileControllers);

  // Mines among the up to eight neighbours that exist; the tile itself is not counted.
  static uint32_t GetAroundMineNum(const Containers& tileContainers, uint32_t index, uint32_t rowTileNum,
                                   uint32_t columnTileNum);

  // A new array with the same elements in random order: every element gets a fresh random GUID
  // as its key and the elements are sorted by key, ascending, stable. The argument is unchanged.
  // Keys are compared as values, which orders them as their texts would; ties keep input order.
  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& array) {
    std::vector<std::pair<Engine::Guid, size_t>> keyed;
    keyed.reserve(array.size());
    for (size_t i = 0; i < array.size(); ++i) keyed.emplace_back(Engine::Guid::NewValue(), i);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    std::vector<T> out;
    out.reserve(array.size());
    for (const auto& k : keyed) out.push_back(array[k.second]);
    return out;
  }
};

}  // namespace Script::Tile
