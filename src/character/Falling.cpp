/*
 * Hides the arrows and the alert, plays the fall, and waits out KEEP_FRAME_COUNT before GameOver;
 * no trigger is read, so nothing interrupts it.
 */
#include "character/Falling.h"

#include "character/GameOver.h"

namespace Script::Dibo {

void Falling::OnStart(DiboContainer& dc) {
  dc.DisableArrowActiveSprite();
  dc.DisableArrowSelectSprite();
  SetBodyStateType(dc, StateType::Falling);
  PlaySound(dc, AudioName::Fall);
  if (dc.dsvAlert) dc.dsvAlert->SetActive(false);
}

std::unique_ptr<State> Falling::OnChange(DiboContainer&) {
  if (IsOver(KEEP_FRAME_COUNT)) return std::make_unique<GameOver>();
  return nullptr;
}

}  // namespace Script::Dibo
