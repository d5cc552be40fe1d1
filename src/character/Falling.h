#pragma once
#include "character/State.h"

namespace Script::Dibo {

// Dug into a mine and drops into the hole; ends in GameOver.
class Falling : public State {
 public:
  static constexpr uint32_t KEEP_FRAME_COUNT = 40;

  Falling() : State(StateType::Falling) {}
  void OnStart(DiboContainer& dc) override;
  std::unique_ptr<State> OnChange(DiboContainer& dc) override;
};

}  // namespace Script::Dibo
