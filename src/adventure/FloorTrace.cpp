#include "adventure/FloorTrace.h"

#include <string>

#include "board/TileController.h"
#include "core/LevelConfigurator.h"
#include "core/ValueManager.h"
#include "platform/Application.h"

namespace Script::AdventureScene {

void TraceFloor() {
  if (!Engine::Application::TraceEnabled()) return;
  const auto* board = ValueManager::GetTileControllers();
  if (!board) return;
  std::string mines, items, stairs;
  for (size_t i = 0; i < board->size(); ++i) {
    const Tile::TileController& t = *(*board)[i];
    if (t.hasMine) mines += (mines.empty() ? "" : ",") + std::to_string(i);
    if (t.hasRecoveryItem) items += (items.empty() ? "" : ",") + std::to_string(i);
    if (t.mark == Tile::Mark::Stairs) stairs = std::to_string(i);
  }
  const std::string extra = "\"floor\":" + std::to_string(ValueManager::GetFloorNum()) +
                            ",\"rowTileNum\":" + std::to_string(LevelConfigurator::GetRowTileNum()) +
                            ",\"stairs\":" + (stairs.empty() ? "null" : stairs) + ",\"mines\":[" + mines +
                            "],\"items\":[" + items + "]";
  Engine::Application::Trace("floor", "B" + std::to_string(ValueManager::GetFloorNum()) + "F", extra);
}

}  // namespace Script::AdventureScene
