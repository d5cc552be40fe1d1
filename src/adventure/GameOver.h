#pragma once
#include "adventure/State.h"

namespace Script::AdventureScene {

// Final: only the Retire trigger (handled by the driver) leaves the scene.
class GameOver : public State {
 public:
  GameOver() : State(StateType::GameOver) {}
};

}  // namespace Script::AdventureScene
