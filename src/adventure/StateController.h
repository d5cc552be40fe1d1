#pragma once
#include <memory>

#include "adventure/State.h"

namespace Script::AdventureScene {

// Holds the current scene state: at most one change per fixed step, then the state's step.
class StateController {
 public:
  // Enters SuggestGoalFadeIn at once.
  explicit StateController(EventContainer& ec);

  void OnEnterFrame(EventContainer& ec);
  void OnChange(EventContainer& ec);

  State& Current() const { return *state; }
  StateType GetStateType() const { return state->GetStateType(); }

  std::unique_ptr<State> state;

 private:
  static void TraceState(const State& s);
};

}  // namespace Script::AdventureScene
