/*
 * Scans the board once and writes the indices of its mines, recovery items and stairs as JSON
 * fields of a single trace line. Board and floor number both come from ValueManager, so they must
 * be up to date before the call; without tracing or a board nothing is written.
 */
#include "adventure/FloorTrace.h"

#include <string>

#include "board/TileController.h"
#include "core/LevelConfigurator.h"
#include "core/ValueManager.h"
#include "platform/Application.h"

namespace Script::AdventureScene {

namespace {
void AppendIndex(std::string& list, size_t index) {
  if (!list.empty()) list.push_back(',');
  list.append(std::to_string(index));
}
}  // namespace

void TraceFloor() {
  if (!Engine::Application::TraceEnabled()) return;
  const auto* board = ValueManager::GetTileControllers();
  if (!board) return;
  std::string mines, items, stairs;
  for (size_t i = 0; i < board->size(); ++i) {
    const Tile::TileController& t = *(*board)[i];
    if (t.hasMine) AppendIndex(mines, i);
    if (t.hasRecoveryItem) AppendIndex(items, i);
    if (t.mark == Tile::Mark::Stairs) stairs = std::to_string(i);
  }
  // Mines on tiles 3 and 7 give "mines":[3,7]; a board without stairs gives "stairs":null, and no
  // items give an empty array.
  const std::string extra = "\"floor\":" + std::to_string(ValueManager::GetFloorNum()) +
                            ",\"rowTileNum\":" + std::to_string(LevelConfigurator::GetRowTileNum()) +
                            ",\"stairs\":" + (stairs.empty() ? "null" : stairs) + ",\"mines\":[" + mines +
                            "],\"items\":[" + items + "]";
  std::string label = "B";
  label.append(std::to_string(ValueManager::GetFloorNum())).append("F");
  Engine::Application::Trace("floor", label, extra);
}

}  // namespace Script::AdventureScene
