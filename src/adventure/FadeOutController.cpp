/*
 * Shrinks the mask by one unit on every second enabled fixed step; the counter stands still
 * between fades.
 */
#include "adventure/FadeOutController.h"

#include <stdexcept>

namespace Script::AdventureScene {

void FadeOutController::OnActivate() {
  Engine::GameObject* mask = gameObject().FindChild(OBJECT_NAME_MASK);
  if (!mask) throw std::logic_error("iris has no \"Mask\" object");
  _maskTransform = &mask->transform;
}

void FadeOutController::OnFixedStep() {
  if (!_enable) return;
  ++_frameCount;
  if (_frameCount % INTERVAL_FRAME_NUM != 0) return;
  Engine::Vec2& s = _maskTransform->localScale;
  // From scale 2 the mask reaches 0 on step 4, and step 6 takes the other branch and ends the
  // fade.
  if (s.x > 0) {
    s = Engine::Vec2{s.x - 1, s.y - 1};
  } else {
    _enable = false;
    _frameCount = 0;
  }
}

}  // namespace Script::AdventureScene
