#pragma once
#include <functional>

#include "platform/GameObject.h"

namespace Engine {

// An axis-aligned touch area centred on its object (plus offset), in world units.
// The topmost enabled collider on an active object under a touch receives it: highest
// `order` first, then the most recently created.
class BoxCollider2D : public Component {
 public:
  BoxCollider2D() = default;
  BoxCollider2D(Vec2 s, int sortingOrder = 0) : size(s), order(sortingOrder) {}
  Vec2 size{24, 24};
  Vec2 offset{0, 0};
  int order = 0;
  Rect WorldRect() const;
};

// Binds press and release of the collider on the same object to callbacks with an int.
// The release goes to the button that received the press, wherever the touch ends.
class TouchButton : public Component {
 public:
  std::function<void(int)> onPress;
  int pressValue = 0;
  std::function<void(int)> onRelease;
  int releaseValue = 0;
  // While held, the sprites of this object and its children are drawn darker.
  bool showPressed = true;

  bool IsHeld() const { return heldBy_ >= 0; }
  // The touch id holding the button, or -1.
  int HeldBy() const { return heldBy_; }

  // --- used by the touch dispatch ---
  void Press(int touchId);
  void Release(int touchId);
  void OnDeactivate() override;

 private:
  int heldBy_ = -1;
};

}  // namespace Engine
