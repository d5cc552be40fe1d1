#include "adventure/FadeInController.h"

#include <stdexcept>

namespace Script::AdventureScene {

void FadeInController::OnActivate() {
  Engine::GameObject* mask = gameObject().FindChild(OBJECT_NAME_MASK);
  if (!mask) throw std::logic_error("iris has no \"Mask\" object");
  _maskTransform = &mask->transform;
  _maxScale = _maskTransform->localScale.x;
}

void FadeInController::Invoke() {
  _enable = true;
  _maskTransform->localScale = Engine::Vec2{0, 0};
}

void FadeInController::OnFixedStep() {
  // The counter runs between fades as well, so the first growth comes one or two steps after Invoke.
  ++_frameCount;
  if (!_enable || _frameCount % INTERVAL_FRAME_NUM != 0) return;
  Engine::Vec2& s = _maskTransform->localScale;
  if (s.x < _maxScale) {
    s = Engine::Vec2{s.x + 1, s.y + 1};
  } else {
    _enable = false;
    _frameCount = 0;
  }
}

}  // namespace Script::AdventureScene
