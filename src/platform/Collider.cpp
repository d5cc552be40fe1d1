#include "platform/Collider.h"

#include <cmath>

namespace Engine {

Rect BoxCollider2D::WorldRect() const {
  Vec3 p = gameObject().transform.WorldPosition();
  Vec2 s = gameObject().transform.WorldScale();
  float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
  float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
  return Rect{cx - w / 2, cy - h / 2, w, h};
}

void TouchButton::Press(int touchId) {
  if (heldBy_ >= 0 || touchId < 0) return;  // a second finger on a held button changes nothing
  heldBy_ = touchId;
  if (onPress) onPress(pressValue);
}

void TouchButton::Release(int touchId) {
  if (heldBy_ < 0 || heldBy_ != touchId) return;
  heldBy_ = -1;
  if (onRelease) onRelease(releaseValue);
}

// Hidden while held (a popup opens over it): it lets go, so nothing stays pressed.
void TouchButton::OnDeactivate() {
  if (heldBy_ >= 0) Release(heldBy_);
}

}  // namespace Engine
