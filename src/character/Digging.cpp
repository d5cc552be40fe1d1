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
  if (dc.IsOn(TriggerId::FallStart)) return std::make_unique<Falling>();
  if (IsOver(KEEP_FRAME_COUNT)) return std::make_unique<Waiting>();
  return nullptr;
}

void Digging::OnEnterFrame(DiboContainer& dc) {
  if (IsFirstStep()) {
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
  const auto* tiles = ValueManager::GetTileControllers();
  const uint32_t r = dc.rowTileNum;
  const uint32_t c = dc.columnTileNum;
  const uint32_t n = dc.nowIndex;
  RequireDirection(dc.direct, "direct");
  if (!tiles || r == 0 || c == 0) return false;
  switch (dc.direct) {
    case TypeMove::Left:
      return TileUtility::CanDigLeft(*tiles, r, n);
    case TypeMove::LeftDown:
      return TileUtility::CanDigLeftDown(*tiles, r, c, n);
    case TypeMove::LeftUp:
      return TileUtility::CanDigLeftUp(*tiles, r, n);
    case TypeMove::Right:
      return TileUtility::CanDigRight(*tiles, r, n);
    case TypeMove::RightDown:
      return TileUtility::CanDigRightDown(*tiles, r, c, n);
    case TypeMove::RightUp:
      return TileUtility::CanDigRightUp(*tiles, r, n);
    case TypeMove::Down:
      return TileUtility::CanDigDown(*tiles, r, c, n);
    case TypeMove::Up:
      return TileUtility::CanDigUp(*tiles, r, n);
    case TypeMove::None:
      break;
  }
  throw std::out_of_range("direct: " + std::to_string(static_cast<int32_t>(dc.direct)));
}

void Digging::Dig(DiboContainer& dc) {
  ValueManager::DigTiles(GetTargetIndex(dc));
}

}  // namespace Script::Dibo
