#pragma once
#include <vector>

#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace Script::AdventureScene {

// An on-screen button that can be made see-through: every sprite on it and below it.
class ActionButtonController : public Engine::Component {
 public:
  std::vector<Engine::Sprite*> _spriteArray;

  void OnActivate() override;
  virtual void SetOpacityFull();
  virtual void SetOpacityNone();
};

}  // namespace Script::AdventureScene
