/*
 * Carries out a dig on the first step, then keeps the number bubble up until the time is over or a
 * fall begins. CanDig is the separate test to make beforehand, as Dig itself checks nothing.
 */
#include "character/Digging.h"

#include <stdexcept>
#include <string>

#include "board/TileUtility.h"
#include "character/Falling.h"
#include "character/Waiting.h"
#include "core/GameDefine.h"
#include "core/ValueManager.h"

namespace Script::Dibo {

using Tile::TileUtility;

void Digging::OnStart(DiboContainer& dc) {
  PlaySound(dc, AudioName::Dig);
}

void Digging::OnEnd(DiboContainer& dc) {
  if (dc.speech) dc.speech->SetActive(false);
}

std::unique_ptr<State> Digging::OnChange(DiboContainer& dc) {
  // The fall is tested first, so it cuts the wait short. HungryStart is not looked at here and has
  // no effect until this state ends.
  if (dc.IsOn(TriggerId::FallStart)) return std::make_unique<Falling>();
  if (IsOver(KEEP_FRAME_COUNT)) return std::make_unique<Waiting>();
  return nullptr;
}

void Digging::OnEnterFrame(DiboContainer& dc) {
  if (IsFirstStep()) {
    // The dig must precede the move, because the target is worked out from the tile the character
    // still stands on.
    Dig(dc);
    Move(dc);
    // On a mine nothing is shown: the fall starts on the next step.
    if (!ValueManager::IsFall(dc.nowIndex)) {
      if (!dc.speech || !dc.speechNumAnimator) throw std::logic_error("the character has no number bubble");
      dc.speech->SetActive(true);
      dc.speechNumAnimator->SetInteger(GameDefine::STATE_TYPE, ValueManager::GetAroundMineNum(dc.nowIndex));
    }
  }
  frameCount += 1;
  SetDsvAlert(dc);
}

bool Digging::CanDig(const DiboContainer& dc) {
  // Entries are matched by position, so their order must follow the fields of DirectionRules.
  static const DirectionRules RULES = {
      TileUtility::CanDigLeft,      TileUtility::CanDigLeftDown, TileUtility::CanDigLeftUp, TileUtility::CanDigRight,
      TileUtility::CanDigRightDown, TileUtility::CanDigRightUp,  TileUtility::CanDigDown,   TileUtility::CanDigUp};
  return ApplyDirectionRule(dc, RULES);
}

void Digging::Dig(DiboContainer& dc) {
  ValueManager::DigTiles(GetTargetIndex(dc));
}

}  // namespace Script::Dibo
