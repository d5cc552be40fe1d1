#pragma once
#include <string>

#include "adventure/Step.h"

namespace Script::AdventureScene {

// Sends the game-over record, fire and forget; lasts one fixed step.
class SendGameOverRecordStep : public Step {
 public:
  void OnStart(EventContainer& ec) override;
  static void SendHttpRequest();
};

}  // namespace Script::AdventureScene
