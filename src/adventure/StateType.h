#pragma once
#include <cstdint>

namespace Script::AdventureScene {

// The scene states; each value is the _stateType of the state class of the same name.
enum class StateType : int32_t {
  SuggestGoalFadeIn = 0,
  SuggestGoal = 1,
  SuggestGoalFadeOut = 2,
  AdventureStartFadeIn = 3,
  IncludeStairs = 4,
  Normal = 5,
  DownTheStairs = 6,
  Falling = 7,
  Hungry = 8,
  GameOver = 9,
  PopupRetire = 10,
};

// The state's name as the trace and the logs show it.
const char* StateTypeName(StateType stateType);

}  // namespace Script::AdventureScene
