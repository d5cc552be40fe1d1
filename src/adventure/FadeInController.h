#pragma once
#include <cstdint>

#include "platform/GameObject.h"

namespace Script::AdventureScene {

// Opens the iris: the "Mask" child grows from scale 0 back to its scale in the scene, one unit
// every INTERVAL_FRAME_NUM fixed steps.
class FadeInController : public Engine::Component {
 public:
  static constexpr uint32_t INTERVAL_FRAME_NUM = 2;
  static constexpr const char* OBJECT_NAME_MASK = "Mask";

  Engine::Transform* _maskTransform = nullptr;
  float _maxScale = 0;
  bool _enable = false;
  uint32_t _frameCount = 0;

  void OnActivate() override;
  void OnFixedStep() override;
  void Invoke();
  bool IsComplete() const { return !_enable; }
};

}  // namespace Script::AdventureScene
