#pragma once
#include "adventure/Step.h"

namespace Script::AdventureScene {

// Loads "Clear"; never ends, the new scene replaces this one.
class LoadClearSceneStep : public Step {
 public:
  void OnStart(EventContainer& ec) override;
};

}  // namespace Script::AdventureScene
