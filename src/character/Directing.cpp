#include "character/Directing.h"

#include "character/Waiting.h"

namespace Script::Dibo {

void Directing::OnStart(DiboContainer& dc) {
  dc.direct = _moveTypeMove;
  dc.ShowArrowSelect();
}

std::unique_ptr<State> Directing::OnChange(DiboContainer& dc) {
  // A stop in the same step as a move wins: the move is taken from Waiting on a later step.
  if (dc.IsOn(TriggerId::MoveStop)) return std::make_unique<Waiting>();
  const TypeMove d = FirstMoveDirection(dc);
  if (d != TypeMove::None) return MoveOrDirect(dc, d);
  return nullptr;
}

void Directing::OnEnterFrame(DiboContainer& dc) {
  frameCount += 1;
  SetDsvAlert(dc);
}

}  // namespace Script::Dibo
