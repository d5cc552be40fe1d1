/*
 * Hides the arrows and the alert, plays the collapse, and moves to GameOver after
 * KEEP_FRAME_COUNT; triggers are ignored, so a late recovery changes nothing.
 */
#include "character/Hungry.h"

#include "character/GameOver.h"

namespace Script::Dibo {

void Hungry::OnStart(DiboContainer& dc) {
  dc.DisableArrowActiveSprite();
  dc.DisableArrowSelectSprite();
  SetBodyStateType(dc, StateType::Hungry);
  PlaySound(dc, AudioName::Hungry);
  if (dc.dsvAlert) dc.dsvAlert->SetActive(false);
}

std::unique_ptr<State> Hungry::OnChange(DiboContainer&) {
  if (IsOver(KEEP_FRAME_COUNT)) return std::make_unique<GameOver>();
  return nullptr;
}

}  // namespace Script::Dibo
