#pragma once
#include "character/State.h"

namespace Script::Dibo {

// Turned towards a tile it cannot walk into; lasts until a stop or another move arrives.
class Directing : public State {
 public:
  explicit Directing(TypeMove moveTypeMove) : State(StateType::Directing), _moveTypeMove(moveTypeMove) {}
  void OnStart(DiboContainer& dc) override;
  std::unique_ptr<State> OnChange(DiboContainer& dc) override;
  void OnEnterFrame(DiboContainer& dc) override;

  TypeMove MoveTypeMove() const { return _moveTypeMove; }

 private:
  const TypeMove _moveTypeMove;
};

}  // namespace Script::Dibo
