#pragma once
#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace Script::AdventureScene {

// The stamina bar: its "Fill" child is as many world units wide as the character has stamina.
class DsvController : public Engine::Component {
 public:
  static constexpr const char* OBJECT_NAME_FILL = "Fill";
  Engine::Sprite* _srFill = nullptr;

  void OnActivate() override;
  void OnFrame() override;
};

}  // namespace Script::AdventureScene
