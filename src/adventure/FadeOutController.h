#pragma once
#include <cstdint>

#include "platform/GameObject.h"

namespace Script::AdventureScene {

// Closes the iris: the "Mask" child shrinks to scale 0, one unit every INTERVAL_FRAME_NUM fixed steps.
class FadeOutController : public Engine::Component {
 public:
  static constexpr const char* OBJECT_NAME_MASK = "Mask";
  static constexpr uint32_t INTERVAL_FRAME_NUM = 2;

  Engine::Transform* _maskTransform = nullptr;
  bool _enable = false;
  uint32_t _frameCount = 0;

  void OnActivate() override;
  void OnFixedStep() override;
  void Invoke() { _enable = true; }
  bool IsComplete() const { return !_enable; }
};

}  // namespace Script::AdventureScene
