#pragma once
#include <memory>

#include "adventure/EventExecutor.h"
#include "adventure/State.h"

namespace Script::AdventureScene {

// The character stands on the stairs: the next floor, or the clear scene after the last one.
class DownTheStairs : public State {
 public:
  DownTheStairs() : State(StateType::DownTheStairs) {}
  void OnStart(EventContainer& c) override;
  void OnEnterFrame(EventContainer& c) override;
  std::unique_ptr<State> OnChange(EventContainer& c) override;
  // The stairs of the level's last floor clear the run.
  static bool IsClear();
  static Steps GenerateToClearSteps();
  static Steps GenerateToNextSteps();

  std::unique_ptr<EventExecutor> _toEe;
};

}  // namespace Script::AdventureScene
