#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/TextLabel.h"

namespace Script::AdventureScene {

// A clock of the scaled game time since the application started, as hh:mm:ss.
class TimerController : public Engine::Component {
 public:
  Engine::TextLabel* _text = nullptr;

  static std::string ClockText(double seconds);

  void OnActivate() override;
  void OnFrame() override;
  void Pause();
  void Resume();
};

}  // namespace Script::AdventureScene
