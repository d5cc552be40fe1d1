#pragma once
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace Script {

// Drifts its object one unit left and up every other fixed step, jumping back every 48 steps.
class TitleBackgroundController : public Engine::Component {
 public:
  static constexpr uint32_t SPEED_X = 1;
  static constexpr uint32_t SPEED_Y = 1;
  static constexpr uint32_t KEEP_FRAME_NUM = 47;

  void OnActivate() override;
  void OnFixedStep() override;

 private:
  uint32_t _frameCount = 0;
  Engine::Vec2 _startPosition;
};

}  // namespace Script
