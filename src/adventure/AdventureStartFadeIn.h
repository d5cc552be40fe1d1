/*
 * Plays a single FadeInStep through an executor built in OnStart, which must run before the other
 * hooks, and moves on to IncludeStairs when the executor ends.
 */
#pragma once
#include <memory>

#include "adventure/EventExecutor.h"
#include "adventure/State.h"

namespace Script::AdventureScene {

// The iris opens on the first floor.
class AdventureStartFadeIn : public State {
 public:
  AdventureStartFadeIn() : State(StateType::AdventureStartFadeIn) {}
  void OnStart(EventContainer& c) override;
  void OnEnterFrame(EventContainer& c) override;
  std::unique_ptr<State> OnChange(EventContainer& c) override;
  static Steps GenerateToNextSteps();

  std::unique_ptr<EventExecutor> _toEe;
};

}  // namespace Script::AdventureScene
