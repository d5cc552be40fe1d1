#pragma once
#include "platform/GameObject.h"
#include "platform/TextLabel.h"

namespace Script::MenuScene {

// One row of the records board: entry name, time and dig count.
class RecordController : public Engine::Component {
 public:
  // Wired in the scene.
  Engine::TextLabel* userNameText = nullptr;
  Engine::TextLabel* timeText = nullptr;
  Engine::TextLabel* invadeNumText = nullptr;
};

}  // namespace Script::MenuScene
