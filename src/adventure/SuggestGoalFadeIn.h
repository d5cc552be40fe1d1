#pragma once
#include "adventure/State.h"

namespace Script::AdventureScene {

// The first state: the black cover fades away over the goal suggestion.
class SuggestGoalFadeIn : public State {
 public:
  SuggestGoalFadeIn() : State(StateType::SuggestGoalFadeIn) {}
  static constexpr float FADE_AMOUNT = 0.025f;

  void OnStart(EventContainer& c) override;
  std::unique_ptr<State> OnChange(EventContainer& c) override;
};

}  // namespace Script::AdventureScene
