#include "character/NgToggling.h"

#include <stdexcept>
#include <string>

#include "board/TileUtility.h"
#include "character/Waiting.h"
#include "core/ValueManager.h"

namespace Script::Dibo {

using Tile::TileUtility;

std::unique_ptr<State> NgToggling::OnChange(DiboContainer&) {
  if (IsOver(KEEP_FRAME_COUNT)) return std::make_unique<Waiting>();
  return nullptr;
}

void NgToggling::OnEnterFrame(DiboContainer& dc) {
  if (IsFirstStep()) NgToggle(dc);
  frameCount += 1;
  SetDsvAlert(dc);
}

bool NgToggling::CanNgToggle(const DiboContainer& dc) {
  const auto* tiles = ValueManager::GetTileControllers();
  const uint32_t r = dc.rowTileNum;
  const uint32_t c = dc.columnTileNum;
  const uint32_t n = dc.nowIndex;
  RequireDirection(dc.direct, "direct");
  if (!tiles || r == 0 || c == 0) return false;
  switch (dc.direct) {
    case TypeMove::Left:
      return TileUtility::CanNgToggleLeft(*tiles, r, n);
    case TypeMove::LeftDown:
      return TileUtility::CanNgToggleLeftDown(*tiles, r, c, n);
    case TypeMove::LeftUp:
      return TileUtility::CanNgToggleLeftUp(*tiles, r, n);
    case TypeMove::Right:
      return TileUtility::CanNgToggleRight(*tiles, r, n);
    case TypeMove::RightDown:
      return TileUtility::CanNgToggleRightDown(*tiles, r, c, n);
    case TypeMove::RightUp:
      return TileUtility::CanNgToggleRightUp(*tiles, r, n);
    case TypeMove::Down:
      return TileUtility::CanNgToggleDown(*tiles, r, c, n);
    case TypeMove::Up:
      return TileUtility::CanNgToggleUp(*tiles, r, n);
    case TypeMove::None:
      break;
  }
  throw std::out_of_range("direct: " + std::to_string(static_cast<int32_t>(dc.direct)));
}

void NgToggling::NgToggle(DiboContainer& dc) {
  const bool marked = ValueManager::NgToggleTile(GetTargetIndex(dc));
  PlaySound(dc, marked ? AudioName::SetNg : AudioName::UnsetNg);
}

}  // namespace Script::Dibo
