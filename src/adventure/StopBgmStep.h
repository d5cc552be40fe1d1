#pragma once
#include "adventure/Step.h"

namespace Script::AdventureScene {

// Stops the digging music; lasts one fixed step.
class StopBgmStep : public Step {
 public:
  void OnStart(EventContainer& ec) override;
};

}  // namespace Script::AdventureScene
