#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/TextLabel.h"

namespace Script::AdventureScene {

// The floor label: "B1F" on the first floor.
class FloorController : public Engine::Component {
 public:
  Engine::TextLabel* _text = nullptr;

  static std::string FloorText(uint32_t floorNum);

  void OnActivate() override;
  void OnFrame() override;
};

}  // namespace Script::AdventureScene
