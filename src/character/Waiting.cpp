/*
 * Picks the next action from the triggers in a fixed order and stays idle when none applies. A
 * Waiting that follows an action runs one step before its own OnChange is asked, so a trigger has
 * to be on in a later step to be answered.
 */
#include "character/Waiting.h"

#include "character/Digging.h"
#include "character/Hungry.h"
#include "character/NgToggling.h"
#include "character/Sparking.h"

namespace Script::Dibo {

void Waiting::OnStart(DiboContainer& dc) {
  dc.ShowArrowActive();
  SetBodyStateType(dc, StateType::Waiting);
}

std::unique_ptr<State> Waiting::OnChange(DiboContainer& dc) {
  if (dc.IsOn(TriggerId::HungryStart)) return std::make_unique<Hungry>();
  // Moves come before spark, spark before flag, flag before dig.
  const TypeMove d = FirstMoveDirection(dc);
  // Any direction ends the choice here, as MoveOrDirect returns a state even for a blocked tile.
  if (d != TypeMove::None) return MoveOrDirect(dc, d);
  if (dc.IsOn(TriggerId::SparkStart)) return std::make_unique<Sparking>();
  // If the mark cannot be toggled, the dig trigger still gets its turn.
  if (dc.IsOn(TriggerId::NgToggleStart) && NgToggling::CanNgToggle(dc)) return std::make_unique<NgToggling>();
  if (dc.IsOn(TriggerId::DigStart) && Digging::CanDig(dc)) return std::make_unique<Digging>();
  return nullptr;
}

void Waiting::OnEnterFrame(DiboContainer& dc) {
  frameCount += 1;
  SetDsvAlert(dc);
}

}  // namespace Script::Dibo
