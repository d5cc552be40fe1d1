#pragma once
#include "adventure/Step.h"

namespace Script::AdventureScene {

// Shows the game-over text and hides the play buttons; lasts one fixed step.
class ShowGameOver : public Step {
 public:
  void OnStart(EventContainer& ec) override;
};

}  // namespace Script::AdventureScene
