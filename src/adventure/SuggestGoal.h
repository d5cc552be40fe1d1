#pragma once
#include "adventure/State.h"

namespace Script::AdventureScene {

// The goal suggestion stays in full view for a while.
class SuggestGoal : public State {
 public:
  SuggestGoal() : State(StateType::SuggestGoal) {}
  static constexpr uint32_t KEEP_FRAME_NUM = 75;

  std::unique_ptr<State> OnChange(EventContainer& c) override;
};

}  // namespace Script::AdventureScene
