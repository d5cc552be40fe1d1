#pragma once
#include "character/State.h"

namespace Script::Dibo {

// Idle: reads the player's triggers and decides what to do. Every action returns here.
class Waiting : public State {
 public:
  Waiting() : State(StateType::Waiting) {}
  void OnStart(DiboContainer& dc) override;
  std::unique_ptr<State> OnChange(DiboContainer& dc) override;
  void OnEnterFrame(DiboContainer& dc) override;
};

}  // namespace Script::Dibo
