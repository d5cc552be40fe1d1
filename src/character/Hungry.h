#pragma once
#include "character/State.h"

namespace Script::Dibo {

// Out of stamina and collapsing; ends in GameOver.
class Hungry : public State {
 public:
  static constexpr uint32_t KEEP_FRAME_COUNT = 40;

  Hungry() : State(StateType::Hungry) {}
  void OnStart(DiboContainer& dc) override;
  std::unique_ptr<State> OnChange(DiboContainer& dc) override;
};

}  // namespace Script::Dibo
