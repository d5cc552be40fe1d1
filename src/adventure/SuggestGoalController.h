#pragma once
#include "platform/GameObject.h"
#include "platform/TextLabel.h"

namespace Script::AdventureScene {

// The goal shown at the start of a run: the level's label and the floors to clear ("5F").
class SuggestGoalController : public Engine::Component {
 public:
  Engine::TextLabel* modeText = nullptr;  // wired in the scene
  Engine::TextLabel* goalText = nullptr;  // wired in the scene

  void OnActivate() override;
};

}  // namespace Script::AdventureScene
