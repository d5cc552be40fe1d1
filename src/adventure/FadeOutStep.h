#pragma once
#include "adventure/Step.h"

namespace Script::AdventureScene {

// Closes the iris with the floor-change sound; ends once it is closed.
class FadeOutStep : public Step {
 public:
  void OnStart(EventContainer& ec) override;
  bool IsEnd(const EventContainer& ec) const override;
};

}  // namespace Script::AdventureScene
