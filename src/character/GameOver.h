#pragma once
#include "character/State.h"

namespace Script::Dibo {

// The final state: nothing happens and it never changes; the body keeps its last animation.
class GameOver : public State {
 public:
  GameOver() : State(StateType::GameOver) {}
};

}  // namespace Script::Dibo
