/*
 * Toggles the mark on the faced tile in the first step, then waits out the remaining steps before
 * returning to Waiting. Waiting asks CanNgToggle before it creates this state, and NgToggle relies
 * on that, because GetTargetIndex tests no edges.
 */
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
  // The order must follow the fields of DirectionRules; swapping two entries of the same shape,
  // such as leftUp and right, would still compile.
  static const DirectionRules RULES = {TileUtility::CanNgToggleLeft,      TileUtility::CanNgToggleLeftDown,
                                       TileUtility::CanNgToggleLeftUp,    TileUtility::CanNgToggleRight,
                                       TileUtility::CanNgToggleRightDown, TileUtility::CanNgToggleRightUp,
                                       TileUtility::CanNgToggleDown,      TileUtility::CanNgToggleUp};
  return ApplyDirectionRule(dc, RULES);
}

void NgToggling::NgToggle(DiboContainer& dc) {
  const bool marked = ValueManager::NgToggleTile(GetTargetIndex(dc));
  PlaySound(dc, marked ? AudioName::SetNg : AudioName::UnsetNg);
}

}  // namespace Script::Dibo
