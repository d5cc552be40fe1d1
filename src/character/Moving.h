#pragma once
#include "character/State.h"

namespace Script::Dibo {

// One step of one tile: the character jumps on its first step and stands for the other ten.
class Moving : public State {
 public:
  static constexpr uint32_t KEEP_FRAME_COUNT = 10;

  explicit Moving(TypeMove moveTypeMove) : State(StateType::Moving), _moveTypeMove(moveTypeMove) {}
  void OnStart(DiboContainer& dc) override;
  std::unique_ptr<State> OnChange(DiboContainer& dc) override;
  void OnEnterFrame(DiboContainer& dc) override;

  // May the character walk from nowIndex one tile in moveTypeMove: on the board, onto a dug tile
  // or the stairs. A diagonal looks only at the diagonal tile. False when there is no board.
  static bool CanMove(TypeMove moveTypeMove, uint32_t nowIndex, uint32_t rowTileNum, uint32_t columnTileNum);

  TypeMove MoveTypeMove() const { return _moveTypeMove; }

 private:
  const TypeMove _moveTypeMove;
};

}  // namespace Script::Dibo
