#pragma once
#include "character/State.h"

namespace Script::Dibo {

// Digs the tile in front, steps onto it and shows the number of mines around it.
class Digging : public State {
 public:
  static constexpr uint32_t KEEP_FRAME_COUNT = 10;

  Digging() : State(StateType::Digging) {}
  void OnStart(DiboContainer& dc) override;
  void OnEnd(DiboContainer& dc) override;
  std::unique_ptr<State> OnChange(DiboContainer& dc) override;
  void OnEnterFrame(DiboContainer& dc) override;

  // May the tile in front be dug (on the board, and undug or a hidden mine). False with no board.
  static bool CanDig(const DiboContainer& dc);
  static void Dig(DiboContainer& dc);
};

}  // namespace Script::Dibo
