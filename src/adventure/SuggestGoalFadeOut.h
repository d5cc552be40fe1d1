#pragma once
#include "adventure/State.h"

namespace Script::AdventureScene {

// The screen fades to black; behind it the suggestion goes, the camera aims at the character
// and the digging music starts.
class SuggestGoalFadeOut : public State {
 public:
  SuggestGoalFadeOut() : State(StateType::SuggestGoalFadeOut) {}
  static constexpr float FADE_AMOUNT = 0.025f;

  void OnStart(EventContainer& c) override;
  void OnEnd(EventContainer& c) override;
  std::unique_ptr<State> OnChange(EventContainer& c) override;
};

}  // namespace Script::AdventureScene
