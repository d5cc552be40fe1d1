#pragma once
#include <cstdint>

#include "adventure/ActionButtonController.h"
#include "platform/Animator.h"

namespace Script::AdventureScene {

// An arrow button whose icon shows "go" when a press would dig that way.
class ArrowActionButtonController : public ActionButtonController {
 public:
  enum class Icon : int32_t { Left = 1, Right = 2, Down = 3, Up = 4 };
  enum class ArrowType : int32_t { Normal = 0, Active = 1 };

  Engine::GameObject* iconObject = nullptr;  // wired in the scene
  Engine::Animator* _animatorIcon = nullptr;

  void OnActivate() override;
  void SetOpacityFull() override;
  void SetOpacityNone() override;
  void SetActiveIcon();
  void SetNormalIcon();
};

}  // namespace Script::AdventureScene
