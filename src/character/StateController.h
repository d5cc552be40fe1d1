#pragma once
#include <memory>

#include "character/DiboContainer.h"
#include "character/State.h"
#include "character/StateType.h"

namespace Script::Dibo {

// Runs the character's states one fixed step at a time: at most one transition per step.
class StateController {
 public:
  // Enters Waiting at once.
  explicit StateController(DiboContainer& dc);

  // OnChange, then the current state's step.
  void OnEnterFrame(DiboContainer& dc);
  void OnChange(DiboContainer& dc);
  StateType GetStateType() const { return _state->GetStateType(); }
  const State& CurrentState() const { return *_state; }

 private:
  std::unique_ptr<State> _state;
};

}  // namespace Script::Dibo
