#pragma once
#include "adventure/Step.h"

namespace Script::AdventureScene {

// Opens the iris from scale 0; ends once it is fully open.
class FadeInStep : public Step {
 public:
  void OnStart(EventContainer& ec) override;
  bool IsEnd(const EventContainer& ec) const override;
};

}  // namespace Script::AdventureScene
