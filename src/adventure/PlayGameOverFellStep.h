#pragma once
#include "adventure/Step.h"

namespace Script::AdventureScene {

// Plays the game-over sound of a fall; lasts one fixed step.
class PlayGameOverFellStep : public Step {
 public:
  void OnStart(EventContainer& ec) override;
};

}  // namespace Script::AdventureScene
