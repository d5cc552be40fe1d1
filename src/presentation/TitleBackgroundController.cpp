/*
 * Moves the object on even steps and puts it back at the position saved on activation, writing z
 * as 0 both times.
 */
#include "presentation/TitleBackgroundController.h"

namespace Script {

void TitleBackgroundController::OnActivate() {
  const auto& p = transform().localPosition;
  _startPosition = Engine::Vec2{p.x, p.y};
}

void TitleBackgroundController::OnFixedStep() {
  _frameCount += 1;
  const uint32_t n = _frameCount;
  auto& p = transform().localPosition;
  // Steps 2 to 46 make 23 moves; step 48 resets.
  if (n > KEEP_FRAME_NUM) {
    p = Engine::Vec3{_startPosition.x, _startPosition.y, 0};
    _frameCount = 0;
  } else if (n % 2 == 0) {
    p = Engine::Vec3{p.x - static_cast<float>(SPEED_X), p.y + static_cast<float>(SPEED_Y), 0};
  }
}

}  // namespace Script
